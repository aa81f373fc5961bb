#pragma once

// What the book and report routines share: the filters they are called with (company, branch,
// period, date type, CFOP) and the pieces of their statements that those filters choose.
//
// A period is whole days: an invoice is in it when its book date falls from the first day's
// midnight to the midnight after the last day. The date type picks the book date of an issued
// invoice: 0 its issue date (DT_EMISSAO), 1 its exit date (DT_SAIDA); an invoice that has not
// left yet has no exit date and is in no exit-dated book.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace tarvo::db {
class Database;
struct RowSet;
} // namespace tarvo::db

namespace tarvo::invoicing {

struct PeriodoFiscal {
    int empresa = 0;
    int filial = 0; // 0: every branch
    QDate inicio;
    QDate fim;
    int tipoData = 0; // 0 issue date, 1 exit date
    QString cfop;     // empty or "0000": every CFOP

    bool todosCfops() const { return cfop.isEmpty() || cfop == QLatin1String("0000"); }

    // No date type (a routine that takes none, or none given) books by the branch's own
    // (RetornaTipoDataFiscal).
    static PeriodoFiscal de(db::Database &db, int empresa, int filial, const QDate &inicio,
                            const QDate &fim, std::optional<int> tipoData,
                            const QString &cfop = QString());
};

// Appends " AND <column> >= ? AND <column> < ?" with the bounds of the whole days.
void filtraPeriodo(QString &sql, QVariantList &params, const QString &column, const QDate &inicio,
                   const QDate &fim);

// The column of VW_ERP_LIVRO_SAIDA (alias V) or NF_LANC (`alias`) that places an invoice in the
// book.
QString colunaDataSaida(int tipoData, const QString &alias = QStringLiteral("V"));

// The joins of a line of VW_ERP_LIVRO_SAIDA (alias V) to its invoice (N), by its key with the
// company and branch written as NF_LANC's key reads write them (EmpresaNotaPorChave), and with
// `item` to its item (I) by its key, the line's company and branch as expressions. As plain
// columns, never analysed PostgreSQL reread all of the branch's invoices through the company's
// indexes for each line of the book, and walked all of the branch's items as it did.
QString notaDaLinhaDoLivro(const db::Database &db, bool item);

// The branch of a line of VW_ERP_LIVRO_SAIDA (V.COD_DIV) as a period's read of one branch
// bounds it: an expression on PostgreSQL (columnLeadingNoIndex), so that the period's invoices
// are read by the company's date index. Never analysed, a branch's rows look like one and every
// index led by the company and branch ties with its date's; the smallest was walked whole.
QString filialDaLinhaDoLivro(const db::Database &db);

// The LEFT JOINs of a line's addressee (alias V): the customer C of its code, or the supplier
// FO on payment term 99 (`pagamento`, V.CPG_NF or N.CPG), each by its code's index.
QString destinatarioDaLinhaDoLivro(const db::Database &db, const QString &pagamento);

// The company's branch identification of the register headers.
struct FilialLivro {
    QString razaoSocial;
    QString ie;
    QString cnpj;
};
FilialLivro LeFilialLivro(db::Database &db, int company, int branch);

// The first digit of a CFOP names its group in the summaries: "1" "ENTRADAS DO ESTADO", …,
// "7" "SAÍDAS PARA O EXTERIOR"; any other gives "".
QString DescricaoSubCfop(const QString &cfop);

// The CFOP as the book prints it: the four digits, without a dot.
QString CfopLimpo(const QString &cfop);

// The company's products of those codes: description, unit and group name, a bounded list of
// codes per statement.
struct ProdutoLivro {
    QString descricao;
    QString unidade;
    QString grupo;
};
QHash<int, ProdutoLivro> LeProdutosLivro(db::Database &db, int company, const QList<int> &codes);

// An amount of a summed column, rounded to the cent.
double Centavos(const QVariant &value);

} // namespace tarvo::invoicing
