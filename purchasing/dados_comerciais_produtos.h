#pragma once

// The products' commercial stock data per branch (minimum, maximum, lead time, days of stock)
// as the buyer maintains them: the list, the write of one edited row, and the "Atualizar" pass
// that sets chosen values on every listed row in one transaction, so a failure leaves every row
// as it was.

#include "framework/app/job_runner.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct DadosComerciaisProduto {
    int codProd = 0;
    QString codProdExib, descricao, unid;
    double estMin = 0, estMax = 0;
    int diasEntrega = 0, diasEstoque = 0;
    QString fabricante, classe, mercadoria;
};

// Code lists as the filters hand them ("(1,2)"); "()" and "(000)" do not restrict.
struct FiltroDadosComerciais {
    int empresa = 0, filial = 0;
    QString mercadorias, fabricantes, classes;
};

// Active products with a row of the branch. Throws with "ERRO ao pesquisar produtos para
// atualização de dados comerciais!\rMsg.Original: " and the message.
QList<DadosComerciaisProduto> CarregaProdutosDadosComerciais(db::Database &db,
                                                             const FiltroDadosComerciais &f);

// Writes the row's four values to its branch record.
void GravaDadosComerciais(db::Database &db, int empresa, int filial,
                          const DadosComerciaisProduto &row);

// The "Atualização Padrão" values as typed; an unchecked box leaves its column.
struct ValoresPadrao {
    std::optional<QString> estMin, estMax, leadTime, diasEstoque;
};
struct ValoresLidos {
    std::optional<double> estMin, estMax;
    std::optional<int> leadTime, diasEstoque;
};
struct RecusaValores {
    QString mensagem, tipo; // kind "I" or "E"
    int campo = -1;         // 0 minimum .. 3 days; -1 no box checked
};
// The checks of "Atualizar" in order; the values read when they pass ("1,5" is 1.5).
std::optional<RecusaValores> ValidaCamposAtualizacao(const ValoresPadrao &v, ValoresLidos &lidos);

// The zero confirmations asked, in order, for the values equal to zero: (field, text).
QList<QPair<int, QString>> ConfirmacoesValoresZerados(const ValoresLidos &lidos);

// Sets the values on every row and writes them in one transaction; `avanca` after each row.
void AtualizaDadosComerciais(db::Database &db, int empresa, int filial,
                             QList<DadosComerciaisProduto> &rows, const ValoresLidos &valores,
                             const std::function<void()> &avanca = {});

// The pass as a job (jobs::runJob): one step a row, a cancel between rows rolling the whole pass
// back (the rows stay as they were); `avanca` after each row.
jobs::JobOutcome ExecutaAtualizacaoDadosComerciais(db::Database &db, int empresa, int filial,
                                                   QList<DadosComerciaisProduto> &rows,
                                                   const ValoresLidos &valores,
                                                   const std::function<void()> &avanca = {});

} // namespace tarvo::purchasing
