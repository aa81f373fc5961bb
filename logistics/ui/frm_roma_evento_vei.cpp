/*
 * Fills in the shared registration form for the kinds of vehicle event. The constructor gives the
 * base its query, search options, grid columns and detail fields, and the overrides add what is
 * particular to this table. Checks and preparation before a save or a deletion go to the rules
 * functions, which work on the form's open dataset and connection.
 */
#include "logistics/ui/frm_roma_evento_vei.h"

#include "framework/db/ry_application_context.h"
#include "logistics/regras/cadastros_logistica.h"
#include "logistics/ui/listas_logistica.h"

#include <QCheckBox>
#include <QRadioButton>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

TfrmRomaEventoVei::TfrmRomaEventoVei(QWidget *parent)
    : TfrmRomaEventoVei(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRomaEventoVei::TfrmRomaEventoVei(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmRomaEventoVei"_s, u":: Evento do Veículo ::"_s,
                            u"LG_EVENTO_VEICULO"_s, u"Logística"_s, CadastroEventoVeiculo().menu,
                            CadastroEventoVeiculo().item)
{
    setConsulta(u"SELECT * FROM LG_EVENTO_VEICULO"_s, u"COD_EMP"_s, u"COD_EVTO"_s);
    setOpcoes({{u"Código"_s, u"COD_EVTO"_s, true, u"COD_EVTO"_s},
               {u"Descrição"_s, u"DESCRICAO"_s, false, u"DESCRICAO"_s}});
    rdbOpc1->setChecked(true);
    setGridColumns({{u"COD_EVTO"_s, u"Código"_s}, {u"DESCRICAO"_s, u"Descrição"_s}});
    addCombo("dblcbFilial", "COD_FIL", u"Filial"_s, ListaFiliais(db, empresa()));
    addDisplay("dbedtCodigo", "COD_EVTO", u"Código"_s);
    addText("dbedtDescricao", "DESCRICAO", u"Descrição"_s, 50, true);
    // Searching by code clears the similarity box and searching by description ticks it. The
    // clicked signal answers the user alone, so the setChecked call above does not touch the box.
    connect(rdbOpc1, &QRadioButton::clicked, this, [this] { ckbPorSemelhanca->setChecked(false); });
    connect(rdbOpc2, &QRadioButton::clicked, this, [this] { ckbPorSemelhanca->setChecked(true); });
}

// Insert is the one state that unlocks the combo; browsing and editing both leave it disabled.
void TfrmRomaEventoVei::registroMudou()
{
    // A saved kind keeps its branch.
    if (QWidget *filial = editor(u"COD_FIL"_s))
        filial->setEnabled(registros().State() == db::DatasetState::Insert);
}

void TfrmRomaEventoVei::novoRegistro()
{
    if (QWidget *w = editor(u"COD_FIL"_s))
        w->setFocus();
}

commercial::Recusa TfrmRomaEventoVei::verificaGravacao()
{
    return VerificaEventoVeiculo(registros());
}

void TfrmRomaEventoVei::antesDeGravar(bool inserindo)
{
    AntesDeGravarCadastro(conexao(), CadastroEventoVeiculo(), registros(), inserindo);
}

// The branch goes along with the code because a kind is looked up by company, branch and code
// together.
commercial::Recusa TfrmRomaEventoVei::verificaExclusao()
{
    return VerificaExclusaoEventoVeiculo(conexao(), empresa(),
                                         registros().FieldByName(u"COD_FIL"_s).AsInteger(),
                                         registros().FieldByName(u"COD_EVTO"_s).AsInteger());
}

void TfrmRomaEventoVei::aoExcluir()
{
    AntesDeExcluirCadastro(conexao(), CadastroEventoVeiculo());
}

} // namespace tarvo::logistics
