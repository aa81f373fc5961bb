#include "shell/demo_apontamento_data.h"

#include "shell/demo_data.h"
#include "shell/demo_producao_data.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "production/apontamento_producao.h"

#include <QSqlQuery>

namespace tarvo::shell {

using namespace Qt::StringLiterals;

void PreencheApontamentoDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const production::UsuarioPcp quem{who.company, who.user, who.name};
    // The plan's finished product and the post that makes it, as the window's searches give them.
    QSqlQuery q = db.exec(u"SELECT I.COD_PLANO_PROD, PT.COD_POSTO, P.COD_PROD, P.DESCRICAO, P.UNID"
                          " FROM PCP_PLANO_PRODUCAO_ITENS I JOIN PCP_PROD_POSTO_TRAB PT ON"
                          " PT.COD_EMP = I.COD_EMP AND PT.COD_DIV = I.COD_DIV AND PT.COD_PROD ="
                          " I.COD_PROD JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD"
                          " = I.COD_PROD WHERE I.COD_EMP = ? AND P.DESCRICAO = ? ORDER BY"
                          " I.COD_PLANO_PROD, PT.COD_POSTO"_s,
                          {who.company, QString::fromUtf16(DemoProdutoAcabadoPcp)});
    if (!q.next())
        throw Error(u"Plano de produção de demonstração sem o produto acabado."_s);
    production::ApontamentoProducao ap;
    ap.codPlanoProd = q.value(0).toInt();
    ap.codPosto = q.value(1).toInt();
    ap.data = db::DataServidor(db).date();
    production::ItemApontamento item;
    item.produto = q.value(2).toInt();
    item.unid = q.value(4).toString();
    const QString descricao = q.value(3).toString();
    q.finish();
    const production::RecusaPcp r = production::AdicionaItemApontamento(
        db, who.company, ap, item, descricao, ap.data);
    if (!r.aceita())
        throw Error(r.mensagem);
    production::MudaQtdProduzidaApontamento(db, who.company, ap, item.produto, DemoApontamentoQtd,
                                            false);
    // Saved open: the clerk's day moves it, and the other demo stock stays as the sales expect.
    const production::RecusaPcp gravado = production::GravaApontamento(db, ap, quem);
    if (!gravado.aceita())
        throw Error(gravado.mensagem);
}

} // namespace tarvo::shell
