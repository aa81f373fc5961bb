#include "commercial/impressao_pedido_21.h"

#include "commercial/layouts_pedido.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/report/report_template.h"
#include "sales/impressao_grafica_pedido.h"
#include "sales/impressao_pedido.h"
#include "sales/impressao_pedido_relatorio.h"

#include <QSqlQuery>

namespace tarvo::commercial {

using namespace Qt::StringLiterals;

namespace {

std::optional<LayoutPedidoGravado> primeiraLinha(QSqlQuery &q)
{
    if (!q.next())
        return std::nullopt;
    LayoutPedidoGravado l;
    l.codigo = q.value(0).toInt();
    l.nome = q.value(1).toString();
    l.modelo = q.value(2).isNull() ? QString() : QString::fromUtf8(q.value(2).toByteArray());
    l.impDevolVinc = q.value(3).toString();
    l.meiaPagina = q.value(4).toString().trimmed() != u"N"_s;
    return l;
}

const QString kColunas =
    u"SELECT COD_LAYOUT, NOME_LAYOUT, TEMPLATE, IMP_DEVOL_VINC, IMP_MEIA_PAGINA"
    " FROM VD_LAYOUTS_PEDIDOS WHERE COD_EMP = ?"_s;

void mensagemModelo(const QString &motivo)
{
    MensagemSistema(u"Não foi possível carregar o layout do pedido de venda! Msg.Original: "_s +
                        motivo,
                    u"E"_s);
}

} // namespace

std::optional<LayoutPedidoGravado> LayoutGravadoDoPedido(db::Database &db, int company, int branch)
{
    QSqlQuery daFilial =
        db.exec(kColunas + u" AND COD_DIV = ? ORDER BY COD_LAYOUT"_s, {company, branch});
    if (std::optional<LayoutPedidoGravado> l = primeiraLinha(daFilial))
        return l;
    QSqlQuery daEmpresa = db.exec(kColunas + u" ORDER BY COD_LAYOUT"_s, {company});
    return primeiraLinha(daEmpresa);
}

void ImprimePedidoModelo21(const sales::ContextoImpressaoPedido &ctx)
{
    db::Database &db = *ctx.db;
    const sales::CabecalhoImpressaoPedido &h = ctx.pedido;
    const std::optional<LayoutPedidoGravado> layout =
        LayoutGravadoDoPedido(db, ctx.company, h.COD_DIV);
    if (!layout) {
        mensagemModelo(u"nenhum layout de pedido cadastrado para a empresa."_s);
        return;
    }
    report::ReportTemplate modelo;
    try {
        modelo = layout->modelo.trimmed().isEmpty() ? ModeloPadraoPedido(layout->meiaPagina)
                                                    : report::templateFromText(layout->modelo);
    } catch (const Error &e) {
        mensagemModelo(e.message());
        return;
    }
    sales::ComMensagemErroImpressao([&] {
        const int copias = sales::LeParametrosImpressaoGrafica(db).qtdVias.toInt();
        if (copias < 1)
            return;
        const db::RowSet dados = DadosImpressaoPedido(
            db, ctx.company, h.COD_DIV, h.COD_PED, ctx.parametros.TIPO_ORD_IMPITPEDVEN.value_or(0),
            h.NF.isEmpty() ? u"PD"_s : u"NF"_s, layout->impDevolVinc);
        if (dados.isEmpty())
            return;
        sales::SaidaRelatorioPedido saida;
        saida.impressora = ctx.impressora.trimmed();
        saida.copias = copias;
        saida.documento = u"Pedido: "_s + QString::number(h.COD_PED);
        saida.escolhaDoIntervalo = true;
        saida.paraEmail = true;
        saida.pedido = h.COD_PED;
        // Under the program's home folder, never the current directory.
        saida.pdf = homePath(u"Pedido PDF/Ped%1_Cli%2.PDF"_s.arg(h.COD_PED).arg(h.COD_CLI));
        sales::SaiRelatorioPedido(ImprimePedidoComLayout(modelo, dados, db::DataHoraServidor(db)),
                                  saida);
    });
}

void registerImpressaoPedido21()
{
    sales::RegistraLayoutPedido(u"21"_s, ImprimePedidoModelo21);
}

} // namespace tarvo::commercial
