/*
 * Configures the common register window for the VD_MOTIVONVENDA table. The constructor declares
 * the query, the search options, the grid and the editors, and the overrides add what is
 * particular to this register. Inserting and altering both put the focus on the description,
 * saving is checked by VerificaMotivoNVenda, and an inserted record gets its code in
 * antesDeGravar.
 */
#include "commercial/ui/frm_motivo_n_venda.h"

#include "framework/app/ry_db_statements.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace tarvo::commercial {

TfrmMotivoNVenda::TfrmMotivoNVenda(QWidget *parent)
    : TfrmMotivoNVenda(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmMotivoNVenda::TfrmMotivoNVenda(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, QStringLiteral("frmMotivoNVenda"),
                            QStringLiteral(":: Motivo de Não Venda ::"),
                            QStringLiteral("VD_MOTIVONVENDA"), QStringLiteral("Vendas"), 1, 14)
{
    setConsulta(QStringLiteral("SELECT * FROM VD_MOTIVONVENDA"), QStringLiteral("COD_EMP"),
                QStringLiteral("COD_MOT"));
    setOpcoes(
        {{QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), false,
          QStringLiteral("COD_MOT")},
         {QStringLiteral("Código"), QStringLiteral("COD_MOT"), true, QStringLiteral("COD_MOT")}});
    setAparaPesquisa(true);
    setGridColumns({{QStringLiteral("COD_MOT"), QStringLiteral("Código")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}});
    // The code goes through addDisplay, not addText, because the user does not type it:
    // antesDeGravar fills it in.
    addDisplay("dbedtCodigo", "COD_MOT", QStringLiteral("Código"));
    addText("dbedtDescricao", "DESCRICAO", QStringLiteral("Descrição"), 200)->setMinimumWidth(700);
    // Changing "Por Semelhança" lists every reason, as "Todos os registros" does.
    connect(ckbPorSemelhanca, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { listaTodos(); }); });
}

void TfrmMotivoNVenda::novoRegistro()
{
    // When editor() finds no widget for the column, the focus simply stays where it was.
    if (QWidget *descricao = editor(QStringLiteral("DESCRICAO")))
        descricao->setFocus();
}

void TfrmMotivoNVenda::actAlterarExecute()
{
    // The base action runs first, so a focus change made there cannot override the one made below.
    TfrmRegistroComercial::actAlterarExecute();
    if (QWidget *descricao = editor(QStringLiteral("DESCRICAO")))
        descricao->setFocus();
}

Recusa TfrmMotivoNVenda::verificaGravacao()
{
    return VerificaMotivoNVenda(registros());
}

void TfrmMotivoNVenda::antesDeGravar(bool inserindo)
{
    // An altered record keeps its code. The number is requested at save time, not in novoRegistro,
    // so an insertion given up before saving requests none.
    if (inserindo)
        registros()
            .FieldByName(QStringLiteral("COD_MOT"))
            .SetValue(app::ProximoCodigo(conexao(), QStringLiteral("COD_MOT"),
                                         QStringLiteral("VD_MOTIVONVENDA")));
}

} // namespace tarvo::commercial
