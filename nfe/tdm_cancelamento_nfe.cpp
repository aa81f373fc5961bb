#include "nfe/tdm_cancelamento_nfe.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "nfe/tdm_nfe.h"
#include "receivables/tdm_crp.h"
#include "receivables/titulo_pedido.h"
#include "sales/order_entry_services.h"
#include "sales/tdm_venda.h"
#include "stock/stock_routines.h"

#include <QDate>
#include <QDateTime>
#include <QObject>

namespace tarvo::nfe {

namespace {

QString text(const char *ascii)
{
    return QString::fromLatin1(ascii);
}

double cents(double value)
{
    return ArredondaValor(value, 2);
}

} // namespace

TUdm_CancelamentoNFe::TUdm_CancelamentoNFe(TdmNFe &nfe, sales::Tdm_venda &venda,
                                           receivables::Tdm_crp &crp)
    : tb_cfo(nfe.adoconn()), s_geral(nfe.adoconn()), adoqrySelect(nfe.adoconn()),
      AdoQryAux(nfe.adoconn()), AdoQryGeral(nfe.adoconn()), adoqryInsertReceber(nfe.adoconn()),
      tbPedido(nfe.adoconn()), tb_cpg(nfe.adoconn()), tb_cpg_it(nfe.adoconn()),
      adodts_CRParametros(nfe.adoconn()), tb_VD_Param(nfe.adoconn()), tbCliente(nfe.adoconn()),
      tbMovim(nfe.adoconn()), tbmvitem(nfe.adoconn()), nfe_(nfe), venda_(venda), crp_(crp)
{
    const auto set = [](db::Dataset &d, const char *name, const char *sql) {
        d.setName(text(name));
        if (sql)
            d.setSql(text(sql));
    };
    set(tb_cfo, "tb_cfo", "select * from Tcfo ORDER BY COD_FISCAL");
    set(s_geral, "s_geral", nullptr);
    set(adoqrySelect, "adoqrySelect", nullptr);
    set(AdoQryAux, "AdoQryAux", nullptr);
    set(AdoQryGeral, "AdoQryGeral", nullptr);
    set(adoqryInsertReceber, "adoqryInsertReceber", nullptr);
    set(tbPedido, "tbPedido", "Select * from PV_PEDIDO");
    set(tb_cpg, "tb_cpg", "select * from TCPG");
    set(tb_cpg_it, "tb_cpg_it",
        "select * from TCPG_ITENS WHERE COD_EMP = :COD_EMP AND COD_PAGTO = :COD_PAGTO "
        "ORDER BY PARCELA");
    tb_cpg_it.SetMasterSource(&tb_cpg, text("COD_EMP;COD_PAGTO"));
    set(adodts_CRParametros, "adodts_CRParametros", "select * from cr_parametros");
    set(tb_VD_Param, "tb_VD_Param", "select * from VD_PARAMETRO");
    set(tbCliente, "tbCliente", "SELECT * FROM TCLIENTES");
    set(tbMovim, "tbMovim", "SELECT * FROM CE_MOVIM");
    set(tbmvitem, "tbmvitem",
        "select * from CE_MOVIM_ITEM WHERE COD_EMP = :COD_EMP AND LANC = :LANC ORDER BY ITEM");
    tbmvitem.SetMasterSource(&tbMovim, text("COD_EMP;LANC"));
}

TUdm_CancelamentoNFe::~TUdm_CancelamentoNFe() = default;

db::Database &TUdm_CancelamentoNFe::adoconn() const
{
    return nfe_.adoconn();
}

void TUdm_CancelamentoNFe::DataModuleCreate()
{
    tb_VD_Param.Close();
    tb_VD_Param.Open();
    adodts_CRParametros.Close();
    adodts_CRParametros.Open();
}

int TUdm_CancelamentoNFe::mainCompany() const
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

void TUdm_CancelamentoNFe::AlteraEstoqueProdutoCancelamento(
    int company, int branch, int product, const QString &unit, const QString &movementType,
    double quantity, const QString &history, const QString &user, const QString &postingKind)
{
    stock::SP_ERP_ALTCE_PRODUTO_ESTOQUE(adoconn(), {.PCOD_EMP = company,
                                                    .PCOD_FIL = branch,
                                                    .PCOD_PROD = product,
                                                    .PUNID = unit,
                                                    .PTIPO_MOVTO = movementType,
                                                    .PQTD_MOVTO = quantity,
                                                    .PHISTORICO = history,
                                                    .PUSUARIO = user,
                                                    .PTIPO_BAIXA = postingKind});
}

void TUdm_CancelamentoNFe::RecriaTituloReceberPedido(db::Dataset &pedido, db::Dataset &cpg,
                                                     db::Dataset &cpgItens)
{
    const auto field = [&pedido](const char *name) -> db::Field & {
        return pedido.FieldByName(text(name));
    };
    const int company = field("COD_EMP").AsInteger();
    const int branch = field("COD_DIV").AsInteger();
    const int paymentTerm = field("COD_PAGTO").AsInteger();
    const double orderValue = cents(field("VR_PEDIDO").AsFloat());
    const double orderCommission = cents(field("VR_COMISSAO").AsFloat());
    const QDateTime orderDate = field("DATA").AsDateTime();
    const bool noDelivery = field("DT_ENTREGA").IsNull();
    const QDateTime deliveryOrDate = noDelivery ? orderDate : field("DT_ENTREGA").AsDateTime();

    // 1. The payment term and its instalments.
    cpgItens.Close();
    cpg.Close();
    cpg.setSql(QStringLiteral("SELECT * FROM TCPG WHERE COD_EMP = :COD_EMP AND COD_PAGTO = "
                              ":COD_PAGTO"));
    cpg.ParamByName(QStringLiteral("COD_EMP")).SetValue(company);
    cpg.ParamByName(QStringLiteral("COD_PAGTO")).SetValue(paymentTerm);
    cpg.Open();
    if (!cpgItens.MasterSource()) {
        cpgItens.ParamByName(QStringLiteral("COD_EMP")).SetValue(company);
        cpgItens.ParamByName(QStringLiteral("COD_PAGTO")).SetValue(paymentTerm);
    }
    cpgItens.Open();
    cpgItens.First();

    // 2–4. Number, date and discount of the title.
    const int title = field("COD_PED").AsInteger();
    if (!adodts_CRParametros.Active())
        adodts_CRParametros.Open();
    const int titleDateKind =
        adodts_CRParametros.IsEmpty()
            ? 0
            : adodts_CRParametros.FieldByName(QStringLiteral("DATA_TITULO_CR")).AsInteger();
    const QDateTime titleDate = titleDateKind != 0 ? deliveryOrDate : orderDate;
    const bool discountByPercent = field("TIPO_PERC_DESC_TOTAL").AsInteger() == 1;
    const double discount =
        discountByPercent ? cents(orderValue * field("PERC_DESC_TOTAL").AsFloat() / 100) : 0;

    // 5–10. The title, its instalments and the commission adjustment, written by receivables.
    receivables::TituloPedido titulo;
    titulo.company = company;
    titulo.branch = branch;
    titulo.title = title;
    titulo.customer = field("COD_CLI").Value();
    titulo.paymentTerm =
        cpg.IsEmpty() ? QVariant() : cpg.FieldByName(QStringLiteral("COD_PAGTO")).Value();
    titulo.seller = field("COD_VEND").Value();
    titulo.user = field("USUARIO").Value();
    titulo.date = titleDate;
    titulo.value = orderValue;
    titulo.commission = orderCommission;
    titulo.discount = discount;
    titulo.hasDiscount = discountByPercent;

    // The plan: the order's own instalments when the receivables parameter says so and the
    // order has them, else the payment term's.
    db::Dataset &crpParam = crp_.adodts_CRParametros;
    if (!crpParam.Active())
        crpParam.Open();
    bool orderPlan = false;
    if (!crpParam.IsEmpty() &&
        crpParam.FieldByName(QStringLiteral("HAB_DEF_VENC_PED")).AsString().trimmed() ==
            QLatin1String("S")) {
        sales::ConsultaParcelasPedido(venda_, mainCompany(), title);
        orderPlan = !venda_.tbpedido_parc.IsEmpty();
    }
    QList<receivables::ParcelaPlano> plano;
    if (orderPlan) {
        db::Dataset &parcelas = venda_.tbpedido_parc;
        const double share = ArredondaValor(100.0 / parcelas.RecordCount(), 4);
        for (parcelas.First(); !parcelas.Eof(); parcelas.Next())
            plano << receivables::ParcelaPlano{
                parcelas.FieldByName(QStringLiteral("PARCELA")).AsInteger(), share,
                parcelas.FieldByName(QStringLiteral("DT_VENCTO")).AsDate()};
    } else {
        const QDate base = deliveryOrDate.date();
        for (cpgItens.First(); !cpgItens.Eof(); cpgItens.Next())
            plano << receivables::ParcelaPlano{
                cpgItens.FieldByName(QStringLiteral("PARCELA")).AsInteger(),
                cpgItens.FieldByName(QStringLiteral("PERC_PARCELA")).AsFloat(),
                base.isValid()
                    ? base.addDays(cpgItens.FieldByName(QStringLiteral("INTERVALO")).AsInteger())
                    : QDate()};
    }
    receivables::GravaTituloReceberPedido(adoconn(), crp_, titulo, plano);

    // 11. Tax-substitution values of a company customer's order not invoiced automatically.
    const auto trimmed = [](db::Dataset &d, const char *name) {
        return d.Active() && !d.IsEmpty() ? d.FieldByName(text(name)).AsString().trimmed()
                                          : QString();
    };
    if (trimmed(tb_VD_Param, "CALC_ST_PEDIDO_VENDA") == QLatin1String("S") &&
        trimmed(tbCliente, "PESSOA_FJ") == QLatin1String("J") &&
        field("GERAUTNF").AsString().trimmed() == QLatin1String("0")) {
        receivables::SP_ERP_ATUALIZA_VALORES_ST(adoconn(), title, field("COD_CLI").AsInteger(),
                                                branch);
    }
}

void TUdm_CancelamentoNFe::AjustaComissaoTituloCancelamento(int company, int branch, int title,
                                                            int instalment, const QString &series,
                                                            const QString &titleType,
                                                            double orderCommission,
                                                            double instalmentsCommission,
                                                            double totalPercentage)
{
    receivables::AjustaComissaoTitulo(adoconn(), company, branch, title, instalment, series,
                                      titleType, orderCommission, instalmentsCommission,
                                      totalPercentage);
}

namespace {

const char holderName[] = "tarvoCancelamentoNFe";

class Holder : public QObject {
public:
    Holder(QObject &owner, TdmNFe &nfe, sales::Tdm_venda &venda, db::Database &mainConnection)
        : QObject(&owner), crp(mainConnection), dm(nfe, venda, crp)
    {
        setObjectName(QString::fromLatin1(holderName));
    }
    receivables::Tdm_crp crp;
    TUdm_CancelamentoNFe dm;
};

} // namespace

TUdm_CancelamentoNFe &CriaDmCancelamentoNFe(QObject &owner, TdmNFe &nfe, sales::Tdm_venda &venda,
                                            db::Database &mainConnection)
{
    auto holder = std::make_unique<Holder>(owner, nfe, venda, mainConnection);
    holder->crp.DataModuleCreate();
    holder->dm.DataModuleCreate();
    return holder.release()->dm;
}

TUdm_CancelamentoNFe *dmCancelamentoNFe(const QObject &owner)
{
    // The name is this holder's alone; the class has no meta-object of its own to cast by.
    auto *found =
        owner.findChild<QObject *>(QString::fromLatin1(holderName), Qt::FindDirectChildrenOnly);
    return found ? &static_cast<Holder *>(found)->dm : nullptr;
}

} // namespace tarvo::nfe
