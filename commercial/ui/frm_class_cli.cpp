#include "commercial/ui/frm_class_cli.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"

namespace tarvo::commercial {

TfrmClassCli::TfrmClassCli(QWidget *parent)
    : TfrmClassCli(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmClassCli::TfrmClassCli(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, QStringLiteral("frmClassCli"),
                            QStringLiteral(":: Classificação de Clientes ::"),
                            QStringLiteral("VD_CLASSCLI"), QStringLiteral("Vendas"), 1, 13)
{
    setConsulta(QStringLiteral("SELECT * FROM VD_CLASSCLI"), QStringLiteral("COD_EMP"),
                QStringLiteral("COD_CLASS"));
    setOpcoes({{QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), false,
                QStringLiteral("COD_CLASS")},
               {QStringLiteral("Código"), QStringLiteral("COD_CLASS"), false,
                QStringLiteral("COD_CLASS")}});
    setAparaPesquisa(true);
    setGridColumns({{QStringLiteral("COD_CLASS"), QStringLiteral("Código")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                    {QStringLiteral("OBS"), QStringLiteral("Observação")}});
    addText("dbedtCodigo", "COD_CLASS", QStringLiteral("Código"), 5, true);
    addText("dbedtDescricao", "DESCRICAO", QStringLiteral("Descrição"), 20);
    addText("dbedtObs", "OBS", QStringLiteral("Observação"), 50)->setMinimumWidth(400);
}

void TfrmClassCli::novoRegistro()
{
    binder().setLocked(QStringLiteral("COD_CLASS"), false);
    if (QWidget *codigo = editor(QStringLiteral("COD_CLASS")))
        codigo->setFocus();
}

void TfrmClassCli::actAlterarExecute()
{
    // The code is the class's key: typed only while inserting.
    binder().setLocked(QStringLiteral("COD_CLASS"), true);
    TfrmRegistroComercial::actAlterarExecute();
    if (QWidget *descricao = editor(QStringLiteral("DESCRICAO")))
        descricao->setFocus();
}

Recusa TfrmClassCli::verificaGravacao()
{
    return VerificaClasseCliente(conexao(), registros(),
                                 registros().State() == db::DatasetState::Insert);
}

void TfrmClassCli::antesDeGravar(bool) {}

Recusa TfrmClassCli::verificaExclusao()
{
    return VerificaExclusaoClasseCliente(
        conexao(), registros().FieldByName(QStringLiteral("COD_CLASS")).AsString());
}

} // namespace tarvo::commercial
