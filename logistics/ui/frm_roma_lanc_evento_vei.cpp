/*
 * Posts events against vehicles on top of the shared registration form. Each search option has its
 * own controls, which opcaoEscolhida shows or hides, and Pesquisar turns the active ones into a
 * condition for the base's abre. The date and time field is filled apart from the fields added by
 * the base's helpers: registroMudou copies it from the record and actSalvarExecute writes it back
 * before the checks. Choosing a branch or a vehicle in the detail page adjusts the event list or
 * the driver.
 */
#include "logistics/ui/frm_roma_lanc_evento_vei.h"

#include "framework/core/dates.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/cadastros_logistica.h"
#include "logistics/ui/listas_logistica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// Adding the first item to an empty combo selects it, so the index is put back to -1 and the
// search starts with nothing chosen.
void enche(QComboBox *combo, const ItensLista &itens)
{
    combo->clear();
    for (const auto &[valor, textoItem] : itens)
        combo->addItem(textoItem, valor);
    combo->setCurrentIndex(-1);
}

QString nomeUsuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

} // namespace

TfrmRomaLancEventoVei::TfrmRomaLancEventoVei(QWidget *parent)
    : TfrmRomaLancEventoVei(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRomaLancEventoVei::TfrmRomaLancEventoVei(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmRomaLancEventoVei"_s,
                            u":: Lançamento de Eventos de Veículo ::"_s,
                            u"LG_LANC_EVENTO_VEICULO"_s, u"Logística"_s,
                            CadastroLancEvento().menu, CadastroLancEvento().item)
{
    // The left joins keep a posting in the list even when its vehicle or event finds no match. The
    // company and key columns carry the L prefix because the joined tables have a COD_EMP too.
    setConsulta(u"SELECT L.*, V.MODELO, E.DESCRICAO FROM LG_LANC_EVENTO_VEICULO L"
                " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"
                " LEFT JOIN LG_EVENTO_VEICULO E ON E.COD_EMP = L.COD_EMP"
                " AND E.COD_EVTO = L.COD_EVTO"_s,
                u"L.COD_EMP"_s, u"L.COD_LANC"_s);
    setOpcoes({{u"Evento"_s, u"E.DESCRICAO"_s, false, u"E.DESCRICAO"_s},
               {u"Veículo"_s, u"V.MODELO"_s, false, u"V.MODELO"_s},
               {u"Período"_s, u"L.DATAHORA"_s, false, u"L.COD_LANC"_s}});
    rdbOpc1->setChecked(true);
    setGridColumns({{u"COD_LANC"_s, u"Código"_s},
                    {u"DESCRICAO"_s, u"Descrição"_s},
                    {u"MODELO"_s, u"Veículo"_s},
                    {u"DATAHORA"_s, u"Data"_s}});
    const int emp = empresa();
    // The options' own controls take the search line's place.
    edtTxtPesquisa->hide();
    cbxEvento = new QComboBox(pnlPesquisa);
    cbxEvento->setObjectName(u"cbxEvento"_s);
    enche(cbxEvento, ListaEventos(db, emp, 0));
    cbxVeiculo = new QComboBox(pnlPesquisa);
    cbxVeiculo->setObjectName(u"cbxVeiculo"_s);
    enche(cbxVeiculo, ListaVeiculos(db, emp));
    edtDe = new QLineEdit(pnlPesquisa);
    edtDe->setObjectName(u"edtDe"_s);
    edtDe->setInputMask(u"99/99/99;_"_s);
    edtAte = new QLineEdit(pnlPesquisa);
    edtAte->setObjectName(u"edtAte"_s);
    edtAte->setInputMask(u"99/99/99;_"_s);
    btnPesquisarPeriodo = new QPushButton(u"Pesquisar"_s, pnlPesquisa);
    btnPesquisarPeriodo->setObjectName(u"btnPesquisarPeriodo"_s);
    // The casts give the braced list a single element type, which the loop needs.
    if (auto *linha = qobject_cast<QBoxLayout *>(pnlPesquisa->layout()))
        for (QWidget *w : {static_cast<QWidget *>(cbxEvento), static_cast<QWidget *>(cbxVeiculo),
                           static_cast<QWidget *>(edtDe), static_cast<QWidget *>(edtAte),
                           static_cast<QWidget *>(btnPesquisarPeriodo)})
            linha->addWidget(w);
    // Unlike currentIndexChanged, activated is sent for the user's choices only, so filling the
    // combos above starts no search.
    connect(cbxEvento, &QComboBox::activated, this, [this] { ui::guarded([this] { Pesquisar(); }); });
    connect(cbxVeiculo, &QComboBox::activated, this, [this] { ui::guarded([this] { Pesquisar(); }); });
    connect(btnPesquisarPeriodo, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarPeriodoClick(); }); });
    for (QRadioButton *r : {rdbOpc1, rdbOpc2, rdbOpc3})
        connect(r, &QRadioButton::clicked, this, [this] { opcaoEscolhida(); });
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this] { opcaoEscolhida(); });

    addDisplay("dbedtCodigo", "COD_LANC", u"Código"_s);
    QComboBox *filial = addCombo("dblcbFilial", "COD_FIL", u"Filial"_s, ListaFiliais(db, emp));
    // filialEscolhida and veiculoEscolhido read the code from the record, not from the combo, so
    // the choice must have reached the record before they run. Qt calls slots in connection order;
    // keep these connections after addCombo.
    connect(filial, &QComboBox::activated, this, [this] { filialEscolhida(); });
    QComboBox *veiculo = addCombo("dblcbVeiculo", "COD_VEI", u"Veículo"_s, ListaVeiculos(db, emp));
    connect(veiculo, &QComboBox::activated, this, [this] { veiculoEscolhido(); });
    addCombo("dblcbMotorista", "COD_MOT", u"Motorista"_s, ListaMotoristas(db, emp));
    // Filled with branch 0 at first; filialEscolhida replaces the list once the user picks a
    // branch.
    addCombo("dblcbEvento", "COD_EVTO", u"Evento"_s, ListaEventos(db, emp, 0));
    addNumber("dbedtKM", "KM", u"Kilometragem"_s, 0);
    addNumber("dbedtValor", "VALOR", u"Valor"_s, 2);
    addText("dbedtObs", "OBS", u"Observação"_s, 50, true);
    // Created by hand instead of through an add helper, so its text, enabled state and focus are
    // handled in this class.
    edtDataHora = new QLineEdit(tbsDetalhe);
    edtDataHora->setObjectName(u"edtDataHora"_s);
    edtDataHora->setInputMask(u"99/99/99 99:99;_"_s);
    edtDataHora->setToolTip(u"A data é preenchida automáticamente."_s);
    addRow(u"Data Hora"_s, edtDataHora);
    // Needed for the first display: checking rdbOpc1 in code sends no clicked signal, and the
    // controls would all be visible at once.
    opcaoEscolhida();
}

// The chosen option decides which controls are visible; the all-records box decides whether they
// are enabled. Disabled controls keep their contents for when the box is cleared.
void TfrmRomaLancEventoVei::opcaoEscolhida()
{
    const bool todos = ckbTodosRegistros->isChecked();
    const bool periodo = rdbOpc3->isChecked();
    cbxEvento->setVisible(rdbOpc1->isChecked());
    cbxVeiculo->setVisible(rdbOpc2->isChecked());
    for (QWidget *w : {static_cast<QWidget *>(edtDe), static_cast<QWidget *>(edtAte),
                       static_cast<QWidget *>(btnPesquisarPeriodo)})
        w->setVisible(periodo);
    for (QWidget *w : {static_cast<QWidget *>(cbxEvento), static_cast<QWidget *>(cbxVeiculo),
                       static_cast<QWidget *>(edtDe), static_cast<QWidget *>(edtAte),
                       static_cast<QWidget *>(btnPesquisarPeriodo)})
        w->setEnabled(!todos);
}

// Searches by the text shown in the combo, not by its code, so choosing one vehicle also finds the
// postings of others with the same MODELO. The column name comes from two fixed literals, while
// the text travels as a parameter.
void TfrmRomaLancEventoVei::Pesquisar()
{
    QComboBox *combo = rdbOpc1->isChecked() ? cbxEvento : rdbOpc2->isChecked() ? cbxVeiculo : nullptr;
    if (!combo) {
        btnPesquisarPeriodoClick();
        return;
    }
    const QString coluna = rdbOpc1->isChecked() ? u"E.DESCRICAO"_s : u"V.MODELO"_s;
    // The similarity search raises both sides to upper case; the exact one compares the text as it
    // stands.
    if (ckbPorSemelhanca->isChecked())
        abre(u" AND UPPER("_s + coluna + u")"_s + db::likeOperator(),
             {db::likeContains(combo->currentText().toUpper())}, coluna);
    else
        abre(u" AND "_s + coluna + u" = ?"_s, {combo->currentText()}, coluna);
}

void TfrmRomaLancEventoVei::btnPesquisarPeriodoClick()
{
    const std::optional<QDate> de = lerDataBR(edtDe->text());
    const std::optional<QDate> ate = de ? lerDataBR(edtAte->text()) : std::nullopt;
    if (!de || !ate) {
        MensagemSistema(u"Data Inválida !"_s, u"I"_s);
        return;
    }
    // The end is the midnight after the last day, exclusive, so that day counts in full. From
    // 01/03/24 to 05/03/24 the limits are 01/03 00:00 and 06/03 00:00, and a posting at 23:59 on
    // 05/03 is found.
    abre(u" AND L.DATAHORA >= ? AND L.DATAHORA < ?"_s,
         {QDateTime(*de, QTime(0, 0)), QDateTime(ate->addDays(1), QTime(0, 0))}, u"L.COD_LANC"_s);
}

// A closed dataset, an absent field and a null date all leave the text blank. The display format
// must match the field's input mask, digit for digit.
void TfrmRomaLancEventoVei::registroMudou()
{
    const db::Field *f = registros().Active() ? registros().FindField(u"DATAHORA"_s) : nullptr;
    const QDateTime quando = f && !f->IsNull() ? f->AsDateTime() : QDateTime();
    edtDataHora->setText(quando.isValid() ? quando.toString(u"dd/MM/yy HH:mm"_s) : QString());
    edtDataHora->setEnabled(editando());
}

void TfrmRomaLancEventoVei::novoRegistro()
{
    registros().FieldByName(u"USUARIO"_s).SetValue(nomeUsuario());
    if (QWidget *w = editor(u"COD_FIL"_s))
        w->setFocus();
}

// Runs when the user picks a branch, not when another record is shown.
void TfrmRomaLancEventoVei::filialEscolhida()
{
    if (auto *evento = qobject_cast<QComboBox *>(editor(u"COD_EVTO"_s)))
        fillCombo(evento, ListaEventos(conexao(), empresa(),
                                       registros().FieldByName(u"COD_FIL"_s).AsInteger()));
}

// Suggests the vehicle's COD_MOTPDR as driver, replacing one already chosen; the user can change
// it afterwards. The value goes into the record, so the editors have to be loaded again to show
// it.
void TfrmRomaLancEventoVei::veiculoEscolhido()
{
    if (!editando())
        return;
    const QVariant motorista = conexao().scalar(
        u"SELECT COD_MOTPDR FROM LG_VEICULO WHERE COD_EMP = ? AND COD_VEI = ?"_s,
        {empresa(), registros().FieldByName(u"COD_VEI"_s).AsInteger()});
    registros().FieldByName(u"COD_MOT"_s).SetValue(motorista);
    binder().load();
}

// The typed date must be in the record before VerificaLancEvento runs, since the check receives
// the dataset and not the field.
void TfrmRomaLancEventoVei::actSalvarExecute()
{
    if (!editando())
        return;
    // Without its separators an untouched mask is an empty string, while "05/03/24 14:30" becomes
    // "0503241430". Blank and unreadable texts both clear DATAHORA, so no earlier value survives
    // in the record.
    QString semMascara = edtDataHora->text();
    semMascara.remove(u'/').remove(u':').remove(u' ');
    QDateTime quando;
    if (!semMascara.isEmpty() && LeDataHoraEvento(edtDataHora->text(), quando).aceita())
        registros().FieldByName(u"DATAHORA"_s).SetValue(quando);
    else
        registros().FieldByName(u"DATAHORA"_s).Clear();
    const RecusaCadastro r = VerificaLancEvento(registros());
    if (!r.aceita()) {
        mostraRecusa(r);
        if (r.campo == u"DATAHORA"_s)
            edtDataHora->setFocus();
        return;
    }
    TfrmRegistroComercial::actSalvarExecute();
}

// The user name is set again here, though novoRegistro already did it, so an edited posting
// carries the name of whoever saved it last. The time of change comes from DataHoraServidor, not
// from this machine's clock.
void TfrmRomaLancEventoVei::antesDeGravar(bool inserindo)
{
    AntesDeGravarCadastro(conexao(), CadastroLancEvento(), registros(), inserindo);
    registros().FieldByName(u"USUARIO"_s).SetValue(nomeUsuario());
    registros().FieldByName(u"DATAHORA_ULT_ALT"_s).SetValue(db::DataHoraServidor(conexao()));
}

void TfrmRomaLancEventoVei::aoExcluir()
{
    AntesDeExcluirCadastro(conexao(), CadastroLancEvento());
}

} // namespace tarvo::logistics
