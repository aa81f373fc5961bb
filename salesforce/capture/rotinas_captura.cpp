/*
 * Runs small database steps against one company's rows: settings look-ups, the order counter, the
 * price readjustment, the bonus link and the delivery address. Most functions stand alone and
 * share nothing but the connection they are given. The readjustment is the exception:
 * AplicaIndiceReajuste combines the two index look-ups and changes the item and header rows in
 * memory, leaving their storage to the caller. Parameters are bound by position, so the order of
 * each value list must follow the question marks in its SQL.
 */
#include "salesforce/capture/rotinas_captura.h"

#include "framework/core/rounding.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "invoicing/insercoes_pedido_venda.h"
#include "invoicing/nfe_step_check.h"
#include "invoicing/numeracao_pedido_venda.h"
#include "sales/bonificacao_pedido.h"
#include "sales/regras_pedido.h"

#include <QSqlQuery>
#include <QVariant>

namespace tarvo::salesforce {

namespace {

// A database NULL stays NULL, while blank text becomes an empty string that is not NULL: "  Centro
// " gives "Centro" and "   " gives "".
QVariant textoOuNulo(const QVariant &v)
{
    const QString t = v.toString().trimmed();
    return v.isNull() ? QVariant() : QVariant(t);
}

// The test is on the trimmed text, not on a number: "" and " 0.0 " become NULL, and "-23.55" is
// passed on as text.
QVariant coordenada(const QString &v)
{
    const QString t = v.trimmed();
    return t.isEmpty() || t == u"0.0" ? QVariant() : QVariant(t);
}

} // namespace

// A NULL discount also converts to 0, so the caller cannot tell it from a missing customer.
double DescontoCliente(db::Database &db, int empresa, int cliente)
{
    return db
        .scalar(QStringLiteral("SELECT DESCONTO FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
                {empresa, cliente})
        .toDouble();
}

QString SerieNFFilial(db::Database &db, int empresa, int filial)
{
    return invoicing::RetornaSerieNFFilial(db, empresa, filial);
}

int FilialFaturamentoCliente(db::Database &db, int empresa, int cliente)
{
    const int filial =
        db.scalar(
              QStringLiteral("SELECT FILGERNF FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
              {empresa, cliente})
            .toInt();
    return filial > 0 ? filial : 0;
}

// `flag` is both input and output: the caller must fill it beforehand, because that value survives
// a failed read.
void ExigeLiberacaoFaturamento(db::Database &db, int empresa, int codTipoOp, QString &flag)
{
    if (codTipoOp == 0) {
        flag = QStringLiteral("N");
        return;
    }
    // The assignment happens only after the savepoint call has returned, so an exception leaves
    // `flag` unchanged. A type that does not exist is no failure: its null result turns into empty
    // text and does overwrite the flag.
    try {
        // Under a savepoint: on PostgreSQL a failed read would spoil the order's transaction.
        flag = db::emSavepoint(db,
                               [&] {
                                   return db.scalar(
                                       QStringLiteral("SELECT EXIGE_LIB_FAT FROM VD_TIPOMOVTO "
                                                      "WHERE COD_EMP = ? AND COD_TIPO_OP = ?"),
                                       {empresa, codTipoOp});
                               })
                   .toString()
                   .trimmed();
    } catch (const std::exception &) {
        // The flag is advisory: a failed read keeps the one the order had.
    }
}

SP_PDA_CONS_MAXPEDIDO_INTEGRACAODUAL_Result SP_PDA_CONS_MAXPEDIDO_INTEGRACAODUAL(db::Database &db,
                                                                                 int PCOD_EMP)
{
    return {.COD_PED = int(invoicing::MaiorPedidoVenda(db, PCOD_EMP))};
}

// Without dual integration this returns before the counter is locked, so such companies never wait
// on that row here.
void AtualizaUltimoPedido(db::Database &db, const ConfiguracaoCaptura &config)
{
    if (!config.integracaoDual)
        return;
    // The company's counter row is held until the part commits, and the draw that follows
    // never gives a number at or below the largest order: the counter is raised by it.
    db::lockCounter(db, QStringLiteral("SP_ERP_GETPROXNUMPEDVENDA"),
                    QString::number(config.empresa));
    SP_PDA_CONS_MAXPEDIDO_INTEGRACAODUAL(db, config.empresa);
}

void InserePedidoBonificacao(db::Database &db, int empresa, int pedido)
{
    sales::PRC_ERP_INSERE_BONIF(db, empresa, pedido, QStringLiteral("N"));
}

// The key is the bonus order's own number, not the number of the order that earned it.
void ExcluiPedidoBonificacao(db::Database &db, int empresa, int pedidoBonificacao)
{
    db.exec(QStringLiteral("DELETE FROM PV_PEDIDO_BONIF WHERE COD_EMP = ? AND COD_PED_BON = ?"),
            {empresa, pedidoBonificacao});
}

// When a list has several indexes, the one with the lowest ID_INDICE wins. A free percentage of
// 12.5 gives 1 + 12.5 / 100 = 1.125, and a NULL percentage gives 1, which AplicaIndiceReajuste
// treats as nothing to apply.
std::optional<double> FN_ERP_INDICE_REAJ_AFV(db::Database &db, int PCOD_EMP,
                                             const QString &PCOD_LSTPRC, int /*PCOD_PROD*/)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT INDICE_LIVRE FROM PDA_INDICE_REAJ_AFV "
                                         "WHERE COD_EMP = ? AND COD_LSTPRC = ? ORDER BY ID_INDICE"),
                          {PCOD_EMP, PCOD_LSTPRC.trimmed()});
    if (!q.next())
        return std::nullopt;
    return 1 + q.value(0).toDouble() / 100;
}

double FN_ERP_INDICE_REAJ_AFV_IPI(db::Database &db, int PCOD_EMP, const QString &PCOD_LSTPRC,
                                  int PCOD_PROD, double PVALOR_PADRAO)
{
    // The product is bound first because its placeholder sits in the JOIN, ahead of those in the
    // WHERE. An IPI that is NULL in a row that was found reads as 0, not as PVALOR_PADRAO.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT p.IPI FROM PDA_INDICE_REAJ_AFV i JOIN CE_PRODUTOS p "
                               "ON p.COD_EMP = i.COD_EMP AND p.COD_PROD = ? "
                               "WHERE i.COD_EMP = ? AND i.COD_LSTPRC = ? AND i.COD_TIPO = 0"),
                {PCOD_PROD, PCOD_EMP, PCOD_LSTPRC.trimmed()});
    return q.next() ? q.value(0).toDouble() : PVALOR_PADRAO;
}

// The query selects the constant 1, so a null answer can only mean that no row matched.
bool ExisteIndiceReajuste(db::Database &db, int empresa)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM PDA_INDICE_REAJ_AFV WHERE COD_EMP = ?"),
                      {empresa})
                .isNull();
}

// The new total replaces the one it was computed from, so a second call on the same item would
// apply the index again. Example: index 1.15, IPI 5, QTD 8 and VLR_TOTAL 200.00 give a factor of 1
// + 1.15 - 1.05 = 1.10, a total of 220.00, a unit value of 27.50 and 20.00 more on the header.
void AplicaIndiceReajuste(db::Database &db, int empresa, LinhaCaptura &item, LinhaCaptura &pedido)
{
    const QString lista = item.valor(QStringLiteral("COD_LSTPRC")).toString();
    const int produto = item.valor(QStringLiteral("COD_PROD")).toInt();
    const double qtd = item.valor(QStringLiteral("QTD")).toDouble();
    const std::optional<double> indice = FN_ERP_INDICE_REAJ_AFV(db, empresa, lista, produto);
    // A quantity of 0 has no unit value to derive: the item is left as the handheld sent it.
    if (!indice || *indice <= 1 || qtd == 0)
        return;
    // The default of 0.0 makes `ipi` exactly 1 for a list without an IPI index, and the factor is
    // then the plain index.
    const double ipi =
        ArredondaValor(1 + FN_ERP_INDICE_REAJ_AFV_IPI(db, empresa, lista, produto, 0.0) / 100, 10);
    const double fator = ipi > 1 ? 1 + *indice - ipi : *indice;
    const double antigo = item.valor(QStringLiteral("VLR_TOTAL")).toDouble();
    const double novo = ArredondaValor(antigo * fator, 2);
    item.define(QStringLiteral("VLR_TOTAL"), novo);
    // The unit value comes from the rounded total and is rounded again, so unit times quantity may
    // miss the total by cents: 100.00 over 3 gives 33.33.
    item.define(QStringLiteral("VLR_UNID"), ArredondaValor(novo / qtd, 2));
    // Only the difference is added, which keeps what the other items have already contributed to
    // the header.
    pedido.define(QStringLiteral("VLR_TOTBRUTO"),
                  pedido.valor(QStringLiteral("VLR_TOTBRUTO")).toDouble() + (novo - antigo));
}

EnderecoEntrega GravaEnderecoEntrega(db::Database &db, int empresa, int cliente, int pedido,
                                     const QString &latitude, const QString &longitude,
                                     const QString &local)
{
    // The default address sorts first. Without one, the active delivery address with the lowest
    // code is taken, since only the first row is read.
    QSqlQuery q =
        db.exec(QStringLiteral(
                    "SELECT COD_ENDERECO, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, COD_CID, CEP, UF "
                    "FROM TCLIENTES_ENDERECOS WHERE COD_EMP = ? AND COD_CLI = ? "
                    "AND TIPO = 'E' AND ATIVO = 'S' "
                    "ORDER BY CASE WHEN PADRAO = 'S' THEN 0 ELSE 1 END, COD_ENDERECO"),
                {empresa, cliente});
    const bool tem = q.next();
    // Without an address the query stands on no row, so each field must become NULL instead of
    // being read from it.
    const auto campo = [&](const char *c) {
        return tem ? textoOuNulo(q.value(QLatin1StringView(c))) : QVariant();
    };
    EnderecoEntrega out;
    if (tem) {
        out.uf = q.value(QStringLiteral("UF")).toString().trimmed();
        out.codEndereco = q.value(QStringLiteral("COD_ENDERECO")).toInt();
    }
    // The row is written even when the customer has no address, with its address fields NULL. It
    // must come before the UPDATE below, which finds it by company and order to add the
    // coordinates.
    invoicing::PRC_ERP_INSERE_PV_PEDIDO_ENDERECO(
        db, {.PCOD_EMP = empresa,
             .PCOD_PED = pedido,
             .PENDERECO = campo("ENDERECO"),
             .PNUMERO = campo("NUMERO"),
             .PCOMPLEMENTO = campo("COMPLEMENTO"),
             .PBAIRRO = campo("BAIRRO"),
             .PCEP = campo("CEP"),
             .PUF = campo("UF"),
             .PCIDADE = tem ? q.value(QStringLiteral("COD_CID")) : QVariant()});
    const QVariant gpsLocal = local.trimmed().isEmpty() ? QVariant() : QVariant(local.trimmed());
    db.exec(QStringLiteral("UPDATE PV_PEDIDO_ENDERECO SET LATITUDE = ?, LONGITUDE = ?, "
                           "ENDERECO_GPS = ? WHERE COD_EMP = ? AND COD_PED = ?"),
            {coordenada(latitude), coordenada(longitude), gpsLocal, empresa, pedido});
    return out;
}

void PRC_INSERT_PV_PEDIDO_STATUS_PED(db::Database &db, int PCOD_EMP, int PCOD_PED)
{
    sales::PRC_ERP_ATUALIZA_PV_PEDIDO_FATURAMENTO(db, PCOD_EMP, PCOD_PED);
}

bool SP_ERP_CONS_CPG_COBRANCA(db::Database &db, int PCOD_EMP, int PCOD_PAGTO)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT PED_PAGO FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ?"),
                {PCOD_EMP, PCOD_PAGTO});
    // A term whose PED_PAGO is NULL or blank counts as generating a receivable; a term that does
    // not exist does not.
    return q.next() && q.value(0).toString().trimmed() != u"S";
}

} // namespace tarvo::salesforce
