/*
 * Configures the common register window for the occurrences in LG_OCORRENCIAROMANEIO. The
 * constructor sets up the query, the search options and the editors, and ties the likeness box to
 * the chosen option. A new record receives its company and default flags in novoRegistro, is
 * checked by verificaGravacao, and takes its code in antesDeGravar. Deletion is refused while the
 * occurrence is in use.
 */
#include "commercial/ui/frm_oco_romaneio.h"

#include "framework/app/ry_db_statements.h"
#include "framework/db/ry_application_context.h"
#include "logistics/ocorrencias_romaneio.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace tarvo::commercial {

using namespace Qt::StringLiterals;

namespace {

// Each pair holds the stored value first and the label second: choosing "Sim" puts "S" in the
// column. novoRegistro must therefore write "S" and "N", not the labels.
const QList<QPair<QVariant, QString>> kSimNao{{u"S"_s, u"Sim"_s}, {u"N"_s, u"Não"_s}};

} // namespace

Tfrm_OcoRomaneio::Tfrm_OcoRomaneio(QWidget *parent)
    : Tfrm_OcoRomaneio(db::TRyApplicationContext::ADOConnection(), parent)
{
}

Tfrm_OcoRomaneio::Tfrm_OcoRomaneio(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frm_OcoRomaneio"_s, u":: Ocorr. Romaneio ::"_s,
                            u"LG_OCORRENCIAROMANEIO"_s, u"Logística"_s, 1, 2)
{
    // The register shows and edits the current company's occurrences only.
    setConsulta(u"SELECT * FROM LG_OCORRENCIAROMANEIO"_s, u"COD_EMP"_s, u"COD_ORM"_s);
    setOpcoes({{u"Código"_s, u"COD_ORM"_s, true, u"COD_ORM"_s},
               {u"Descrição"_s, u"DESCRICAO"_s, false, u"DESCRICAO"_s}});
    // Starts the search on the second option, "Descrição". setChecked does not emit clicked, so
    // the handlers connected below do not react to it.
    rdbOpc2->setChecked(true);
    setAparaPesquisa(true);
    setGridColumns({{u"COD_ORM"_s, u"Código"_s},
                    {u"FLAGPEDVENDA"_s, u"Devolução"_s},
                    {u"DESCRICAO"_s, u"Descrição"_s},
                    {u"ATIVO"_s, u"Ativo"_s}});
    addDisplay("dbedtCodigo", "COD_ORM", u"Código"_s);
    addText("dbedtDescricao", "DESCRICAO", u"Descrição"_s, 40, true)->setMinimumWidth(360);
    addCombo("rdgDevolucao", "FLAGPEDVENDA", u"Aceita Devolução de Pedido"_s, kSimNao);
    addCombo("rdgAtivo", "ATIVO", u"Ativo"_s, kSimNao);
    addCombo("rdgEntregue", "ENTREGUE", u"Ocorrencia Entregue"_s, kSimNao);
    // "Código" searches the exact code, "Descrição" by likeness.
    connect(rdbOpc1, &QRadioButton::clicked, this, [this] { ckbPorSemelhanca->setChecked(false); });
    connect(rdbOpc2, &QRadioButton::clicked, this, [this] { ckbPorSemelhanca->setChecked(true); });
    // Matches the box to the option preselected above, since no click has done so; without it the
    // first search by description would not follow the likeness rule.
    ckbPorSemelhanca->setChecked(true);
}

void Tfrm_OcoRomaneio::novoRegistro()
{
    // These values are set before the user edits anything. A new occurrence thus starts active,
    // not accepting order returns and not marked as delivered.
    registros().FieldByName(u"COD_EMP"_s).SetValue(empresa());
    registros().FieldByName(u"ATIVO"_s).SetValue(u"S"_s);
    registros().FieldByName(u"FLAGPEDVENDA"_s).SetValue(u"N"_s);
    registros().FieldByName(u"ENTREGUE"_s).SetValue(u"N"_s);
    if (QWidget *descricao = editor(u"DESCRICAO"_s))
        descricao->setFocus();
}

void Tfrm_OcoRomaneio::actAlterarExecute()
{
    // The base action goes first so that the description has the final say on focus.
    TfrmRegistroComercial::actAlterarExecute();
    if (QWidget *descricao = editor(u"DESCRICAO"_s))
        descricao->setFocus();
}

Recusa Tfrm_OcoRomaneio::verificaGravacao()
{
    // Trimming makes a description of blanks count as empty. The second value of a refusal names
    // the column at fault, and only the first problem found is reported.
    if (registros().FieldByName(u"DESCRICAO"_s).AsString().trimmed().isEmpty())
        return {u"Informe a Descrição"_s, u"DESCRICAO"_s};
    if (registros().FieldByName(u"FLAGPEDVENDA"_s).AsString().trimmed().isEmpty())
        return {u"Informe se Aceita Devolução de Pedido"_s, u"FLAGPEDVENDA"_s};
    // A default Recusa means that nothing was refused, so the save may go on.
    return {};
}

void Tfrm_OcoRomaneio::antesDeGravar(bool inserindo)
{
    // Codes are unique over the table, whichever company holds them.
    if (inserindo)
        registros().FieldByName(u"COD_ORM"_s).SetValue(
            app::ProximoCodigo(conexao(), u"COD_ORM"_s, u"LG_OCORRENCIAROMANEIO"_s));
}

Recusa Tfrm_OcoRomaneio::verificaExclusao()
{
    // The use check takes the company along with the code. The refusal concerns the whole record,
    // so its column is left empty and the message type "E" is given explicitly.
    if (logistics::OcorrenciaEmUso(conexao(), empresa(),
                                   registros().FieldByName(u"COD_ORM"_s).AsInteger()))
        return {u"Exclusão não permitida! Ocorrência vinculada à um ou mais romaneios"_s,
                QString(), u"E"_s};
    return {};
}

} // namespace tarvo::commercial
