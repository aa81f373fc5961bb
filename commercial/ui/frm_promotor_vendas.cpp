/*
 * Sets up the register screen of VD_PROMOTOR on the shared commercial form: the constructor hands
 * over the query, the search options, the grid columns and the bound editors, and the overridden
 * hooks are called by the base form while a row is added and saved.
 */
#include "commercial/ui/frm_promotor_vendas.h"

#include "framework/app/ry_db_statements.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QRadioButton>

namespace tarvo::commercial {

TfrmPromotorVendas::TfrmPromotorVendas(QWidget *parent)
    : TfrmPromotorVendas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmPromotorVendas::TfrmPromotorVendas(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, QStringLiteral("frmPromotorVendas"),
                            QStringLiteral("::Promotor de Vendas::"), QStringLiteral("VD_PROMOTOR"),
                            QStringLiteral("Vendas"), 1, 11)
{
    setConsulta(QStringLiteral("SELECT * FROM VD_PROMOTOR"), QStringLiteral("COD_EMP"),
                QStringLiteral("NOME"));
    setOpcoes({{QStringLiteral("Nome"), QStringLiteral("NOME"), false, QStringLiteral("NOME")},
               {QStringLiteral("Código"), QStringLiteral("COD_PROMOTOR"), true,
                QStringLiteral("COD_PROMOTOR")}});
    setGridColumns({{QStringLiteral("COD_PROMOTOR"), QStringLiteral("Código")},
                    {QStringLiteral("NOME"), QStringLiteral("Nome")},
                    {QStringLiteral("OBS"), QStringLiteral("Obs")}});
    // Display only, because the user never types the code: antesDeGravar fills it in when a new
    // row is saved.
    addDisplay("dbedtCodigo", "COD_PROMOTOR", QStringLiteral("Código"));
    addText("dbedtNome", "NOME", QStringLiteral("Nome"), 80)->setMinimumWidth(520);
    addText("dbedtObs", "OBS", QStringLiteral("Obs"), 80)->setMinimumWidth(520);
    // Ticking "Por Semelhança" searches again.
    connect(ckbPorSemelhanca, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { Pesquisar(); }); });
}

void TfrmPromotorVendas::novoRegistro()
{
    if (QWidget *nome = editor(QStringLiteral("NOME")))
        nome->setFocus();
}

Recusa TfrmPromotorVendas::verificaGravacao()
{
    // Runs before antesDeGravar, so on a new row this form has not yet set COD_PROMOTOR when the
    // check sees it.
    return VerificaPromotor(registros());
}

void TfrmPromotorVendas::antesDeGravar(bool inserindo)
{
    // An edited row keeps its code. A new one gets its number as late as possible, just before the
    // row is written.
    if (inserindo)
        registros()
            .FieldByName(QStringLiteral("COD_PROMOTOR"))
            .SetValue(app::ProximoCodigo(conexao(), QStringLiteral("COD_PROMOTOR"),
                                         QStringLiteral("VD_PROMOTOR")));
}

} // namespace tarvo::commercial
