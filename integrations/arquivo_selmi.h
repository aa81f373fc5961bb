#pragma once

// The Selmi file of a branch and period: a header "01", the orders "02" each followed by its
// items "03", the stock balances "04" at the end of the period and a trailer "99" with the
// three counts. Fields separated by "|" (none after the last), trimmed and cut to their
// maximum, a value holding "|" refused naming the row; CP1252, CR LF, written whole under a
// temporary name as a job.
//
// The selections (current company, values bound, movement types bound as integer lists):
// - PRC_ERP_GERACAO_SELMI_NFS: the branch's orders of the period, not cancelled, whose movement
//   type is in one of the four lists; TIPO_MOVTO "V" sale, "B" bonus, "D" sale return, "E"
//   bonus return (the first list holding the type); the customer's register data.
// - PRC_ERP_GERACAO_SELMI_ITENS: the items, not cancelled, of those orders whose product's
//   maker is enabled for Selmi (HAB_INT_SELMI 'S'), read 32 orders a statement; OPERACAO
//   "01" to "04" in the lists' order; the order's seller.
// - PRC_ERP_GERACAO_SELMI_ESTOQUE: the branch's balance at the end of the date of every product
//   of a maker enabled for Selmi, by its bar code.

#include "framework/app/job_runner.h"
#include "framework/app/stored_code_lists.h"
#include "framework/records/delimited_record.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

struct ParametrosSelmi {
    QString TIPO_MOVTO_VENDA;
    QString TIPO_MOVTO_BONIFICACAO;
    QString TIPO_MOVTO_DEVOL_VENDA;
    QString TIPO_MOVTO_DEVOL_BONIF;
    // Any of the four lists empty: the save asks before storing it.
    bool incompleto() const;
    app::ListasTiposMovimento listas() const;
};

std::optional<ParametrosSelmi> LeParametrosSelmi(db::Database &db, int empresa);
// The company's row, created empty when it has none.
ParametrosSelmi GaranteParametrosSelmi(db::Database &db, int empresa);
// Saves the company's row; a list that is not whole numbers separated by single commas is
// refused naming it (Error).
void GravaParametrosSelmi(db::Database &db, int empresa, const ParametrosSelmi &p);

struct PedidoSelmi {
    QString SERIE;
    qlonglong DOC = 0;
    QDateTime DATA;
    QString TIPO_MOVTO, CNPJ, IE, PESSOA_FJ, RAZAO_SOCIAL, NOME_FANTASIA, TIPO_LOGRADOURO,
        ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CIDADE, UF, CEP, DDD, TELEFONE, CONTATO,
        CAT_SELMI;
    int tipo = 0; // the order's movement type
};
struct ItemSelmi {
    QString COD_PROD;
    QString OPERACAO;
    double QTD = 0;
    double VR_TOTAL = 0;
    int COD_VEND = 0;
    QString NOME_VENDEDOR;
};
struct SaldoSelmi {
    QString COD_PROD_REL;
    double SALDO = 0;
};

QList<PedidoSelmi> PRC_ERP_GERACAO_SELMI_NFS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                             QDate PDT_INI, QDate PDT_FIM,
                                             const app::ListasTiposMovimento &listas);
// Keyed by the order's DOC.
QHash<qlonglong, QList<ItemSelmi>>
PRC_ERP_GERACAO_SELMI_ITENS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                            const QList<PedidoSelmi> &pedidos,
                            const app::ListasTiposMovimento &listas);
QList<SaldoSelmi> PRC_ERP_GERACAO_SELMI_ESTOQUE(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                QDate PDATA);

struct PedidoArquivoSelmi {
    int empresa = 0;
    int filial = 0;
    QDate inicio;
    QDate fim;
};

// The checks before anything is read: the period, the parameters row, at least one list.
// Throws Error with the message.
void ConfereArquivoSelmi(db::Database &db, const PedidoArquivoSelmi &pedido);
// "V" + the branch CNPJ's first 12 characters + the server's stamp.
QString NomeArquivoSelmi(db::Database &db, const PedidoArquivoSelmi &pedido);
// The amount in the regional form: decimal comma, no thousands, no trailing zeros ("1234,5").
QString ValorSelmi(double valor);

// The file's lines from the selections (the orders' list already read).
records::DelimitedFile ArquivoSelmi(db::Database &db, const PedidoArquivoSelmi &pedido,
                                    const QList<PedidoSelmi> &pedidos,
                                    jobs::JobControl *controle = nullptr);

// The whole run through jobs::runJob: "Não há dados a serem gerados no período selecionado!"
// when there are no orders (no file).
jobs::JobOutcome GeraArquivoSelmi(db::Database &db, const PedidoArquivoSelmi &pedido,
                                  const QString &caminho);

} // namespace tarvo::integrations
