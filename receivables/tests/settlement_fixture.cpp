/*
 * Seeds a test database with the smallest set of rows a settlement of receivables can run on, and
 * builds the settlement's input records in memory. The first constructor inserts parameters,
 * payment forms, cash holders and titles 10 to 12; the trip constructor adds title 20 and two
 * delivery trips whose receipts are already keyed in. The records from parcela and pagamento write
 * nothing themselves, and their defaults match the rows titulo inserts, so the two must change
 * together. count and scalar read the outcome back.
 */
#include "settlement_fixture.h"

namespace tarvo::receivables::testing {

using namespace Qt::StringLiterals;

SettlementFixture::SettlementFixture()
{
    // Each element is one whole statement, its adjacent literals joined up to the comma. Holder 5
    // belongs to branch 1 and is the one linked to user 7; holder 6 belongs to branch 2 and keeps
    // spaces around its agency and account, so an exact comparison with '0123' finds nothing.
    const char *const rows[] = {
        "INSERT INTO TPARAMETROS (COD_EMP, LOTE_CR, LOTE_LG, LOTE_COB, CHEQUE_ID_CR, COD_BAIXA_CB,"
        " DESPESAS_EXTRAS) VALUES (1, 100, 0, 0, 500, 10, 900)",
        "INSERT INTO CR_PARAMETROS (CONTA_RESULTADO_JUROS_COB, CONTA_RESULTADO_JUROS_COB_TIPO,"
        " CONTA_RESULTADO_DESC_CONC, CONTA_RESULTADO_DESC_CONC_TIPO, OBRIG_VINC_CXBC,"
        " LIBERA_DTMOV_BXAUT) VALUES (31, 'DP', 32, 'DP', 'N', 'S')",
        "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 1, 'DINHEIRO', 'N')",
        "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 2, 'CHEQUE', 'S')",
        "INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES (1, 1, 5, 'CAIXA')",
        "INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, COD_BAN, AGENCIA, CC)"
        " VALUES (1, 2, 6, 'BANCO', 341, ' 0123 ', ' 45678 ')",
        "INSERT INTO CX_PORTADOR_USUARIO (COD_EMP, COD_FIL, COD_PORT, COD_USER) VALUES (1, 1, 5, "
        "7)",
        "INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO) VALUES (1, 1, 1, "
        "'RECEITAS')",
        "INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO, DEB_CRED)"
        " VALUES (1, 1, '101', 1, 'RECEBIMENTOS', 'C')",
        "INSERT INTO CX_PARAMETROS (COD_EMP, COD_FIL, HAB_LANCPARTIDADOBRADA, DT_INTEGRACAO)"
        " VALUES (1, 1, 'N', 0)",
    };
    for (const char *sql : rows)
        db.exec(QString::fromLatin1(sql));
    // The sales orders' columns the settlement and its cancellation write.
    db.exec(u"CREATE TABLE PV_PEDIDO (COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL,"
            " COD_FIL_NF INTEGER, NF INTEGER, SERIE VARCHAR(3), DT_PG TIMESTAMP,"
            " DT_BX TIMESTAMP, PRIMARY KEY (COD_EMP, COD_PED))"_s);
    db.exec(u"CREATE INDEX PV_PEDIDO_EMP_NF ON PV_PEDIDO (COD_EMP, NF, SERIE, COD_FIL_NF)"_s);
    // The primary key and the index above both start with the company, so a search by order number
    // alone, or by invoice alone, needs an index of its own.
    db.exec(u"CREATE INDEX PV_PEDIDO_PED ON PV_PEDIDO (COD_PED)"_s);
    db.exec(u"CREATE INDEX PV_PEDIDO_NF ON PV_PEDIDO (NF)"_s);
    for (int t : {10, 11, 12})
        titulo(t);
}

// The customer takes the title's number as its code, so a second call with the same number, even
// for another branch, inserts that customer again. The single instalment carries the title's whole
// value of 100 and falls due on 01/12/2026, 30 days after issue.
void SettlementFixture::titulo(int titulo, const QString &tipo, int branch)
{
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, ?, ?)"_s,
            {titulo, u"CLIENTE %1"_s.arg(titulo)});
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA, VALOR,"
            " COD_VEND, SITUACAO) VALUES (1, ?, ?, ?, '1', ?, ?, 100, 3, 'A')"_s,
            {branch, titulo, tipo, titulo, QDateTime(QDate(2026, 11, 1), QTime())});
    db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_VECTO,"
            " DT_VECTO_ORIG, VR_PAR, VR_COMISSAO, SITUACAO) VALUES (1, ?, ?, ?, '1', 1, ?, ?, 100,"
            " 5, 'A')"_s,
            {branch, titulo, tipo, QDateTime(QDate(2026, 12, 1), QTime()),
             QDateTime(QDate(2026, 12, 1), QTime())});
}

// Finds its row only for a title of branch 1 and type NF; for others the caller changes codFil or
// tipo. The payment date equals the due date, and tipoLiq stays LIQ.TOT even when pago is below
// 100.
ParcelaBaixa SettlementFixture::parcela(int titulo, int lote, double pago, double juros,
                                        double desconto) const
{
    ParcelaBaixa p;
    p.codFil = 1;
    p.titulo = titulo;
    p.tipo = u"NF"_s;
    p.serie = u"1"_s;
    p.parcela = 1;
    p.lote = lote;
    p.dataPagto = QDate(2026, 12, 1);
    p.juros = juros;
    p.desconto = desconto;
    p.valorPago = pago;
    p.tipoLiq = u"LIQ.TOT"_s;
    return p;
}

PagamentoBaixa SettlementFixture::pagamento(int fpg, double valor, const QDate &data) const
{
    PagamentoBaixa p;
    p.codFpg = fpg;
    p.valorPago = valor;
    p.dtPagto = data;
    // One day later than the payment, so a test can tell which of the two dates was recorded:
    // 01/12 gives 02/12.
    p.dtMovto = data.addDays(1);
    p.usuario = u"ANA"_s;
    return p;
}

int SettlementFixture::count(const QString &sql, const QVariantList &params)
{
    // A null result also reads as 0; use scalar where the difference matters.
    return db.scalar(sql, params).toInt();
}

QVariant SettlementFixture::scalar(const QString &sql, const QVariantList &params)
{
    return db.scalar(sql, params);
}

TripSettlementFixture::TripSettlementFixture()
{
    titulo(20);
    // Title 12 becomes PD in both tables, since type is part of the key its trip item and receipt
    // use. Lot 7 settles titles 10 and 11, 200 in all, with 150 in form 1 and 50 in form 2, the
    // cheque; lot 9 settles title 12 a day later. Title 20 goes through the other trip, 60, and
    // its BOLID must equal the slip's NOSSONUMERO, 8001.
    const char *const rows[] = {
        "UPDATE CR_PARCELAS SET TIPO = 'PD' WHERE TITULO = 12",
        "UPDATE CR_TITULO SET TIPO = 'PD' WHERE TITULO = 12",
        "INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO) VALUES"
        " (1, 44, '2026-12-01 00:00:00', '2')",
        "INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE, COD_FIL)"
        " VALUES (1, 44, 10, 'NF', '1', 1), (1, 44, 11, 'NF', '1', 1), (1, 44, 12, 'PD', '1', 1)",
        "INSERT INTO LG_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE, PARCELA,"
        " ROMID, LOTE, JUROS, DESCONTO, VALOR_PAGO, DATA_PAGTO, TIPOLIQ) VALUES"
        " (1, 1, 10, 'NF', '1', 1, 44, 7, 0, 0, 100, '2026-12-01', 'LIQ.TOT'),"
        " (1, 1, 11, 'NF', '1', 1, 44, 7, 0, 0, 100, '2026-12-01', 'LIQ.TOT'),"
        " (1, 1, 12, 'PD', '1', 1, 44, 9, 0, 0, 100, '2026-12-02', 'LIQ.TOT')",
        "INSERT INTO LG_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO, DATA_PAGTO,"
        " DATA_MOVTO, USUARIO) VALUES (1, 7, 1, 1, 150, '2026-12-01', '2026-12-01', 'JOSE'),"
        " (1, 7, 2, 2, 50, '2026-12-01', '2026-12-01', 'JOSE'),"
        " (1, 9, 1, 1, 100, '2026-12-02', '2026-12-02', 'JOSE')",
        "INSERT INTO CR_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO) VALUES"
        " (1, 60, '2026-12-01 00:00:00', '2')",
        "INSERT INTO CR_ROMANEIO_ITENS (COD_EMP, ROMID, COD_FIL, COD_PED, TIPO_DOCTO, SERIE,"
        " PARCELA) VALUES (1, 60, 1, 20, 'NF', '1', 1)",
        "INSERT INTO CR_ROMANEIO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE, PARCELA,"
        " ROMID, LOTE, JUROS, DESCONTO, VALOR_PAGO, DATA_PAGTO, TIPOLIQ) VALUES"
        " (1, 1, 20, 'NF', '1', 1, 60, 3, 0, 0, 100, '2026-12-01', 'LIQ.TOT')",
        "INSERT INTO CR_ROMANEIO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO, DATA_PAGTO,"
        " DATA_MOVTO, USUARIO) VALUES (1, 3, 1, 1, 100, '2026-12-01', '2026-12-01', 'JOSE')",
        "UPDATE CR_PARCELAS SET BOLID = 8001 WHERE TITULO = 20",
        "INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, FLAG, OCO_REG)"
        " VALUES (1, 8001, '20/1', '0', NULL)",
    };
    for (const char *sql : rows)
        db.exec(QString::fromLatin1(sql));
}

} // namespace tarvo::receivables::testing
