#include "sales/impressao_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"
#include "framework/db/transaction.h"
#include "framework/report/raw_print.h"
#include "framework/report/text_print.h"
#include "framework/app/impressora_texto.h"
#include "sales/abertura_pedido.h"
#include "sales/devolucoes_vinculadas.h"
#include "sales/nota_promissoria_pedido.h"
#include "sales/impressao_pedido_relatorio.h"
#include "sales/tdm_venda.h"

#include <QHash>

#include <cmath>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

QString dataTexto(const db::Field &f)
{
    const QDate d = db::toDate(f.Value());
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

void rotinaIndisponivel(const ContextoImpressaoPedido &)
{
    MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
}

struct LayoutPedido {
    const char *codigo;
    void (*rotina)(const ContextoImpressaoPedido &);
};

// The codes in the order they are compared; "04" and "18" are the caller's graphic print. "15",
// "19" and "21" are built on the stored order layouts and plugged in by commercial
// (RegistraLayoutPedido); without it they say the routine is not available.
const LayoutPedido kLayouts[] = {
    {"01", ImprimePedidoModelo01}, {"02", ImprimePedidoModelo02}, {"03", ImprimePedidoModelo03},
    {"05", ImprimePedidoModelo05},    {"06", ImprimePedidoModelo06},    {"07", ImprimePedidoModelo07},
    {"08", ImprimePedidoModelo08},    {"09", ImprimePedidoModelo09},    {"11", ImprimePedidoModelo09},
    {"12", ImprimePedidoModelo09},    {"10", ImprimePedidoModelo10}, {"13", ImprimePedidoModelo13},
    {"14", ImprimePedidoModelo14},    {"15", rotinaIndisponivel},    {"16", ImprimePedidoModelo16},
    {"17", ImprimePedidoModelo17},    {"19", rotinaIndisponivel},    {"20", ImprimePedidoModelo20},
    {"21", rotinaIndisponivel},
};

} // namespace

CabecalhoImpressaoPedido CabecalhoImpressaoPedido::de(const db::Dataset &tbPedido)
{
    auto texto = [&](const char *campo) {
        const db::Field *f = tbPedido.FindField(QString::fromLatin1(campo));
        return f ? f->AsString() : QString();
    };
    auto inteiro = [&](const char *campo) {
        const db::Field *f = tbPedido.FindField(QString::fromLatin1(campo));
        return f ? f->AsInteger() : 0;
    };
    CabecalhoImpressaoPedido c;
    c.COD_PED = inteiro("COD_PED");
    c.COD_DIV = inteiro("COD_DIV");
    c.COD_CLI = inteiro("COD_CLI");
    c.COD_VEND = inteiro("COD_VEND");
    c.DATA = dataTexto(tbPedido.FieldByName(u"DATA"_s));
    c.DT_VECTO = dataTexto(tbPedido.FieldByName(u"DT_VECTO"_s));
    c.NOME_CLI = texto("NOME_CLI");
    c.NOME_CONS = texto("NOME_CONS");
    c.END_CONS = texto("END_CONS");
    c.FONE_CONS = texto("FONE_CONS");
    c.FUNC_SEP = texto("FUNC_SEP");
    c.OBS = texto("OBS");
    c.TIPO_LIBERACAO = texto("TIPO_LIBERACAO").trimmed();
    c.RAZAO_SOCIAL = texto("RAZAO_SOCIAL");
    c.CXAPAL = texto("CXAPAL");
    if (const db::Field *f = tbPedido.FindField(u"DT_ENTREGA"_s))
        c.DT_ENTREGA = dataTexto(*f);
    c.USUARIO = texto("USUARIO");
    if (const db::Field *f = tbPedido.FindField(u"NF"_s); f && !f->IsNull() && f->AsInteger() != 0)
        c.NF = f->AsString().trimmed();
    c.SERIE = texto("SERIE");
    return c;
}

std::optional<ContextoImpressaoPedido> ContextoImpressaoDoPedido(Tdm_venda &dm, int company,
                                                                 int order,
                                                                 const QString &impressora)
{
    if (!AbrePedido(dm, company, order, 0))
        return std::nullopt;
    ContextoImpressaoPedido c;
    c.db = &dm.Connection();
    c.company = company;
    c.pedido = CabecalhoImpressaoPedido::de(dm.tbPedido);
    c.impressora = impressora;
    c.parametros = ParametrosVenda::le(dm.Connection());
    return c;
}

std::optional<ContextoImpressaoPedido> ContextoImpressaoDoPedido(db::Database &db, int company,
                                                                 int order, int user)
{
    Tdm_venda dm(db);
    return ContextoImpressaoDoPedido(dm, company, order,
                                     app::CaminhoImpressoraTexto(db, company, user));
}

bool PodeReimprimirPedido(db::Database &db, int company, int user)
{
    return db.scalar(u"SELECT HAB_REIMPRESSAO_PED_VENDA FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                     " COD_USER = ?"_s,
                     {company, user})
               .toString()
               .trimmed() != u"N"_s;
}

namespace {

QHash<QString, RotinaLayoutPedido> &layoutsRegistrados()
{
    static QHash<QString, RotinaLayoutPedido> l;
    return l;
}

} // namespace

void RegistraLayoutPedido(const QString &codigo, RotinaLayoutPedido rotina)
{
    layoutsRegistrados().insert(codigo, std::move(rotina));
}

RotinaLayoutPedido RotinaDoLayoutPedido(const QString &codigo)
{
    if (const auto it = layoutsRegistrados().constFind(codigo); it != layoutsRegistrados().cend())
        return *it;
    for (const LayoutPedido &l : kLayouts)
        if (codigo == QLatin1String(l.codigo))
            return l.rotina;
    return {};
}

std::optional<QString> FaltaModeloImpressaoPedido(db::Database &db)
{
    const QString codigo = ParametrosVenda::le(db).TIPO_IMP_PED_VDA.trimmed();
    if (codigo == u"04"_s || codigo == u"18"_s || RotinaDoLayoutPedido(codigo))
        return std::nullopt;
    // The clerk who asked for the print is told why nothing came out, not the terminal.
    if (codigo.isEmpty())
        return u"O pedido de venda não foi impresso: nenhum modelo de impressão de pedido está "
               "informado nos Parâmetros de Vendas (tipo de impressão do pedido de venda)."_s;
    return u"O pedido de venda não foi impresso: o modelo de impressão \"%1\" informado nos "
           "Parâmetros de Vendas (tipo de impressão do pedido de venda) não existe."_s.arg(codigo);
}

void ImprimePedidoVenda(const ContextoImpressaoPedido &ctx,
                        const std::function<void(const QString &codigo)> &grafico)
{
    db::Database &db = *ctx.db;
    const ParametrosVenda &pv = ctx.parametros;
    const QString codigo = pv.TIPO_IMP_PED_VDA.trimmed();
    const QString tipoForm = pv.TIPOFORMPED.trimmed();

    ContextoImpressaoPedido c = ctx;
    // Entry variant 4 deducts returns: the print links the customer's open ones as ticked.
    db::Dataset consulta(db);
    db::Dataset lista(&db, db::Dataset::Kind::Client);
    if (tipoForm == u"4"_s) {
        db::Dataset &destino = ctx.devolucoes ? *ctx.devolucoes : lista;
        ConsultaDevolucoesVinculaveis(consulta, ctx.company, ctx.pedido.COD_DIV,
                                      ctx.pedido.COD_CLI, ctx.pedido.COD_PED);
        double total = 0;
        CarregaDevolucoesVinculaveis(destino, consulta, total);
        c.devolucoes = &destino;
    }

    if (codigo == u"04"_s || codigo == u"18"_s) {
        if (grafico)
            grafico(codigo);
        return;
    }
    const RotinaLayoutPedido rotina = RotinaDoLayoutPedido(codigo);
    if (!rotina) {
        if (const std::optional<QString> falta = FaltaModeloImpressaoPedido(db))
            MensagemSistema(*falta, u"I"_s);
        return;
    }
    rotina(c);
    // An order released against a promissory note gets the note right after layout "09".
    if (codigo == u"09"_s && tipoForm == u"4"_s && c.pedido.TIPO_LIBERACAO == u"PM"_s &&
        pv.HABDESAB_TIPO_LIBERACAO == u"S"_s)
        ImprimeNotaPromissoriaPedido(c);
}

namespace {

// The printer's failure, empty when the text went out.
QString FalhaEnvioImpressaoPedido(const QString &impressora, const report::TextPrint &print)
{
    try {
        report::sendRaw(print, report::RawDestination::forPath(impressora));
        return {};
    } catch (const Error &e) {
        return u"Não foi possível localizar a impressora. Verifique a configuração de "
               "impressão - Msg. Org: "_s +
               e.message();
    }
}

} // namespace

bool EnviaImpressaoTextoPedido(const QString &impressora, const report::TextPrint &print)
{
    const QString falha = FalhaEnvioImpressaoPedido(impressora, print);
    if (falha.isEmpty())
        return true;
    MensagemSistema(falha, u"E"_s);
    return false;
}

void ImprimeLayoutTexto(const ContextoImpressaoPedido &ctx, const MontaLayoutTexto &monta)
{
    db::Database &db = *ctx.db;
    QString falha;
    {
        db::Transaction tx(db);
        bool lido = false;
        double total = 0;
        const std::function<double()> devolucoes = [&]() {
            if (!lido) {
                lido = true;
                if (ctx.devolucoes && ctx.devolucoes->Active() && !ctx.devolucoes->IsEmpty()) {
                    db::Dataset vinculos(db);
                    total = std::fabs(GravaDevolucoesVinculadasPedido(ctx.pedido.COD_PED,
                                                                      *ctx.devolucoes, vinculos));
                }
            }
            return total;
        };
        const report::TextPrint print = monta(ctx, devolucoes);
        falha = FalhaEnvioImpressaoPedido(ctx.impressora, print);
        if (falha.isEmpty())
            tx.commit();
    }
    // An undelivered print links no returns; told once they are rolled back.
    if (!falha.isEmpty()) {
        MensagemSistema(falha, u"E"_s);
        return;
    }
    if (ctx.devolucoes && ctx.devolucoes->Active())
        ctx.devolucoes->EmptyDataSet();
}

int ContaPaginasPedido(int itens, int porPagina, int saltoQuebra)
{
    int paginas = 1;
    int capacidade = porPagina;
    int linhas = 0;
    for (int i = 0; i < itens; ++i) {
        if (linhas >= capacidade) {
            ++paginas;
            capacidade = porPagina + saltoQuebra;
            linhas = 0;
        }
        ++linhas;
    }
    return paginas;
}

QString TotalQuantidadePedido(db::Database &db, int company, int order)
{
    const double total =
        db.scalar(u"SELECT SUM(QTD) FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? AND"
                  " COALESCE(CANCELADO, 'N') = 'N'"_s,
                  {company, order})
            .toDouble();
    return formatFloat(u"#,##0.00"_s, total);
}

} // namespace tarvo::sales
