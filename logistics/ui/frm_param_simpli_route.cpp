#include "logistics/ui/frm_param_simpli_route.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "logistics/regras/planejadores_rota.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

TfrmParamSimpliRoute::TfrmParamSimpliRoute(QWidget *parent)
    : TfrmParamSimpliRoute(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmParamSimpliRoute::TfrmParamSimpliRoute(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmParamSimpliRoute"_s,
                            u":: SimpliRoute - Parâmetros ::"_s, u"LG_PARAM_SIMPLIROUTE"_s,
                            u"Vendas"_s, 13, 15)
{
    setConsulta(u"SELECT P.COD_EMP, P.TIPO_PESQ, P.PED_FIN, P.PED_ROT,"
                " CASE WHEN COALESCE(P.TIPO_PESQ, 0) <> 0 THEN 'Data de Entrega'"
                " ELSE 'Data de Emissão' END AS TIPO_PESQ_DESCRICAO,"
                " CASE WHEN P.PED_FIN = 'S' THEN 'Finalizados' ELSE 'Abertos' END"
                " AS PED_FINALIZADOS,"
                " CASE WHEN P.PED_ROT = 'S' THEN 'Roteirizados' ELSE 'Não Roteirizados' END"
                " AS PED_ROTEIRIZADOS FROM LG_PARAM_SIMPLIROUTE P"_s,
                u"P.COD_EMP"_s, u"P.COD_EMP"_s);
    setOpcoes({{u"Empresa"_s, u"P.COD_EMP"_s, true, u"P.COD_EMP"_s}});
    setGridColumns({{u"TIPO_PESQ_DESCRICAO"_s, u"Data de Pesquisa dos Pedidos"_s},
                    {u"PED_FINALIZADOS"_s, u"Situação dos Pedidos"_s},
                    {u"PED_ROTEIRIZADOS"_s, u"Roteirização dos Pedidos"_s}});
    addSection(u"Parâmetros de Pesquisa Padrão de Pedidos"_s);
    // Each group: two radios side by side, bound to the row's field.
    const auto grupo = [this](const char *nome, const QString &rotulo, const char *campo,
                              QRadioButton *&a, const QString &textoA, const QVariant &valorA,
                              QRadioButton *&b, const QString &textoB, const QVariant &valorB) {
        auto *caixa = new QWidget(tbsDetalhe);
        caixa->setObjectName(QString::fromLatin1(nome));
        auto *grade = new QGridLayout(caixa);
        grade->setContentsMargins(0, 0, 0, 0);
        a = new QRadioButton(textoA, caixa);
        b = new QRadioButton(textoB, caixa);
        auto *botoes = new QButtonGroup(caixa);
        botoes->addButton(a);
        botoes->addButton(b);
        grade->addWidget(a, 0, 0);
        grade->addWidget(b, 0, 1);
        addRow(rotulo, caixa);
        binder().bindRadios({{a, valorA}, {b, valorB}}, QString::fromLatin1(campo));
    };
    grupo("rdgDataPesquisa", u"Data para Pesquisa:"_s, "TIPO_PESQ", rdbDataEmissao,
          u"Data de Emissão"_s, 0, rdbDataEntrega, u"Data da Entrega"_s, 1);
    grupo("rdgSituacao", u"Situação:"_s, "PED_FIN", rdbFinalizados, u"Finalizados"_s, u"S"_s,
          rdbAbertos, u"Abertos"_s, u"N"_s);
    grupo("rdgRoteirizacao", u"Roteirização:"_s, "PED_ROT", rdbRoteirizados, u"Roteirizados"_s,
          u"S"_s, rdbNaoRoteirizados, u"Não Roteirizados"_s, u"N"_s);
}

// The row is only altered: the rights applied at show would bring Novo and Excluir back.
void TfrmParamSimpliRoute::FormShow()
{
    GaranteParametrosSimpliRoute(conexao());
    TfrmRegistroComercial::FormShow();
    for (QAction *acao : {actNovo, actExcluir}) {
        acao->setVisible(false);
        acao->setEnabled(false);
    }
}

} // namespace tarvo::logistics
