#pragma once

// Product scoring (TfrmPontuacaoProdutos, VD_PONTUACAOPRODUTOS) and the points earned in a
// period (SP_ERP_PONTUACAO_PRODUTOS, TfrmrelPontuacaoProdutos).

#include "commissions/contexto_comissao.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions {

struct PontuacaoProduto {
    bool novo = true;
    int produto = 0;
    std::optional<double> unidade, fator, padrao; // PONTOS_UNID, PONTOS_FATOR, PONTOS_PE
};

// The save: at least one value; each value only where the current company's product has the
// quantity it counts by (a unit always, FATOR, PE_QTD); a new scoring of a product already
// scored refused; a new one writes the values given (the others keep the column's 0), a
// change writes all three, an empty one as 0.
std::optional<RecusaComissao> SalvaPontuacaoProduto(db::Database &db, const ContextoComissao &ctx,
                                                    const PontuacaoProduto &p);
void ExcluiPontuacaoProduto(db::Database &db, int produto);

// The current company's product as the scoring shows it: DESCRICAO, UNID, FATOR, FATORUN,
// PE_QTD, PE_UNID; none when the company has no such product.
std::optional<db::RowSet> ProdutoPontuacao(db::Database &db, int company, int produto);

enum class PesquisaPontuacao { Todos, Produto, Pontuacao, Quantidade };
// The scored products with the current company's product row: COD_PROD, DESCRICAO, QTD (1),
// UNID, PONTOS_UNID, FATOR, FATORUN, PONTOS_FATOR, PE_QTD, PE_UNID, PONTOS_PE, by description.
// "Pontuação" matches any of the three values, "Quantidade" FATOR or PE_QTD; numbers compare
// by their value (or, by likeness, their text).
db::RowSet PesquisaPontuacaoProdutos(db::Database &db, int company, PesquisaPontuacao opcao,
                                     const QString &texto, bool semelhanca);

struct SP_ERP_PONTUACAO_PRODUTOS_Args {
    int PCOD_EMP = 0;
    int PTIPOREL = 0; // 0 by product, 1 by seller
    QDate PDT_INICIAL, PDT_FINAL;
    int PCOD_VEND = 0;   // 0: every seller
    int PORDEM = 0;      // 0 name, 1 TOTAL_UNID, 2 TOTAL_FATOR, 3 TOTAL_PE (the last two: most first)
    int PTIPO_MOVTO = 0; // 0: every movement type
};
// SP_ERP_PONTUACAO_PRODUTOS: over the company's orders dated in the period (cancelled ones and
// cancelled items left out), each scored item counts QTD × PONTOS_UNID, QTD / FATOR ×
// PONTOS_FATOR (FATOR > 0) and QTD / PE_QTD × PONTOS_PE (PE_QTD > 0); summed per product
// (DESCRICAO) or seller (NOME) into NOME, TOTAL_UNID, TOTAL_FATOR, TOTAL_PE, to the cent.
db::RowSet SP_ERP_PONTUACAO_PRODUTOS(db::Database &db, const SP_ERP_PONTUACAO_PRODUTOS_Args &a);

} // namespace tarvo::commissions
