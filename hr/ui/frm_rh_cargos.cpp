/*
 * Runs the maintenance windows for positions and sectors, which share one pattern. A search fills
 * dados_, the dataset that the template's list and the binder's editors both work on. Saving
 * copies the edited fields into a plain record and hands it to the rule functions, which write to
 * the database themselves; the dataset's own pending row is then cancelled and the list read
 * again. Each window therefore has to locate its record after a save, since the new search forgets
 * the old cursor position.
 */
#include "hr/ui/frm_rh_cargos.h"

#include "framework/core/messages.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "hr/cargos_setores.h"
#include "hr/ui/rh_janela.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tarvo::hr {

using namespace Qt::StringLiterals;

namespace {

// The parent widget owns the editor. The object name is set from the argument, so the editor can
// be found by name from outside the class.
QLineEdit *campo(QWidget *pai, const QString &nome, bool somenteLeitura = false)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(somenteLeitura);
    return e;
}

// The four stamps, read-only, under the record.
QGroupBox *carimbos(QWidget *pai, ui::DatasetEditorBinder *binder)
{
    auto *g = new QGroupBox(pai);
    auto *l = new QGridLayout(g);
    const struct {
        const char16_t *rotulo;
        const char16_t *coluna;
    } itens[] = {{u"Usuário Criação", u"USU_CRIACAO"},
                 {u"Data Hr. Criação", u"DATA_CRIACAO"},
                 {u"Usuário Alteração", u"USU_ALTERACAO"},
                 {u"Data Hr. Alteração", u"DATA_ALTERACAO"}};
    int i = 0;
    for (const auto &it : itens) {
        QLineEdit *e = campo(g, u"dbe"_s + QString::fromUtf16(it.coluna), true);
        // Two label and editor pairs share a row: item 3 goes to row 3 / 2 = 1, with its label in
        // column (3 % 2) * 2 = 2 and its editor in column 3.
        l->addWidget(new QLabel(QString::fromUtf16(it.rotulo), g), i / 2, (i % 2) * 2);
        l->addWidget(e, i / 2, (i % 2) * 2 + 1);
        binder->bindDisplay(e, QString::fromUtf16(it.coluna));
        ++i;
    }
    return g;
}

// Columns the query did not return are skipped, so one list of titles can serve different queries.
// COD_EMP is hidden on each call, whatever the list holds.
void titulos(db::Dataset &d, std::initializer_list<std::pair<const char16_t *, const char16_t *>> t)
{
    for (const auto &[coluna, titulo] : t)
        if (db::Field *f = d.FindField(QString::fromUtf16(coluna)))
            f->SetDisplayLabel(QString::fromUtf16(titulo));
    if (db::Field *f = d.FindField(u"COD_EMP"_s))
        f->SetVisible(false);
}

// Closes the dataset before replacing its SQL and parameters, then opens it again. An exception
// from Open is not handled here: the two search methods catch it and tell the user.
void abre(db::Dataset &d, const ConsultaRH &c)
{
    d.Close();
    d.setSql(c.sql);
    d.setParams(c.params);
    d.Open();
}

// Both windows pass this list to titulos after their own columns, so the stamp headings read the
// same in each grid.
const std::initializer_list<std::pair<const char16_t *, const char16_t *>> kCarimbos{
    {u"USU_CRIACAO", u"Usuário Criação"},
    {u"DATA_CRIACAO", u"Data Hr. Criação"},
    {u"USU_ALTERACAO", u"Usuário Alteração"},
    {u"DATA_ALTERACAO", u"Data Hr. Alteração"}};

} // namespace

// --- Positions.

TfrmRHCargos::TfrmRHCargos(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmRHCargos"_s);
    setWindowTitle(Caption());
    // Closing the window deletes it, so it has to be created with new, and a caller must not keep
    // using its pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaDepartamentoPessoal(), 1, 3);
    setDataset(&dados_);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Cargo"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    SoDigitosNaPesquisa(edtTxtPesquisa, {rdbOpc1});
    auto *l = new QGridLayout(tbsDetalhe);
    dbeCodigo = campo(tbsDetalhe, u"dbeCodigo"_s, true);
    dbeCodigo->setMaximumWidth(100);
    dbeDescricao = campo(tbsDetalhe, u"dbeDescricao"_s);
    dbeDescricao->setMaxLength(50);
    dbeSalarioPiso = campo(tbsDetalhe, u"dbeSalarioPiso"_s);
    dbeSalarioPiso->setMaximumWidth(160);
    dbeHorasTrabalho = campo(tbsDetalhe, u"dbeHorasTrabalho"_s);
    // In a Qt mask 9 is a required digit and 0 an optional one, so at least the first hour digit
    // must be typed.
    dbeHorasTrabalho->setInputMask(u"90:00"_s);
    dbeHorasTrabalho->setMaximumWidth(80);
    dbcTipoHoras = new QComboBox(tbsDetalhe);
    dbcTipoHoras->setObjectName(u"dbcTipoHoras"_s);
    const QStringList tipos = TiposRemuneracao();
    // Each entry carries its list position as text data, the second one "1" for instance, so
    // reordering TiposRemuneracao changes which data goes with which caption.
    for (int i = 0; i < tipos.size(); ++i)
        dbcTipoHoras->addItem(tipos[i], QString::number(i));
    // Qt selects the first entry when an empty combo box gets its first item; -1 undoes that, so
    // no type looks chosen before a record is loaded.
    dbcTipoHoras->setCurrentIndex(-1);
    l->addWidget(new QLabel(u"Código "_s, tbsDetalhe), 0, 0);
    l->addWidget(dbeCodigo, 0, 1);
    l->addWidget(new QLabel(u"Cargo"_s, tbsDetalhe), 1, 0);
    l->addWidget(dbeDescricao, 1, 1, 1, 3);
    l->addWidget(new QLabel(u"Salário piso"_s, tbsDetalhe), 2, 0);
    l->addWidget(dbeSalarioPiso, 2, 1);
    l->addWidget(new QLabel(u"Total de Horas"_s, tbsDetalhe), 3, 0);
    l->addWidget(dbeHorasTrabalho, 3, 1);
    l->addWidget(new QLabel(u"Tipo de Remuneração"_s, tbsDetalhe), 4, 0);
    l->addWidget(dbcTipoHoras, 4, 1);
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindDisplay(dbeCodigo, u"COD_CARGO"_s);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);
    binder_->bindNumber(dbeSalarioPiso, u"SALARIO_PISO"_s, 2);
    binder_->bindText(dbeHorasTrabalho, u"HORAS_TRABALHO"_s);
    binder_->bindCombo(dbcTipoHoras, u"TIPO_HORAS"_s);
    l->addWidget(carimbos(tbsDetalhe, binder_), 5, 0, 1, 4);
    l->setRowStretch(6, 1);
    l->setColumnStretch(3, 1);
    // Ticking the box lists everything at once; clearing it goes back to the typed search text, or
    // still to everything when that text is empty.
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this](bool t) { PesquisaCargos(t); });
    rebindAction(actAlterar, &TfrmRHCargos::actAlterarExecute);
    rebindAction(actSalvar, &TfrmRHCargos::actSalvarExecute);
    rebindAction(actExcluir, &TfrmRHCargos::actExcluirExecute);
}

TfrmRHCargos::~TfrmRHCargos()
{
    // dados_ is a member of this class and is destroyed before the base class, so the template
    // must let go of its pointer first.
    setDataset(nullptr);
}

QString TfrmRHCargos::Caption()
{
    return u":: Cargos ::"_s;
}

void TfrmRHCargos::FormShow()
{
    ui::TfrmTempManut::FormShow();
    PesquisaCargos(true);
}

void TfrmRHCargos::PesquisaCargos(bool todos)
{
    try {
        abre(dados_, ConsultaCargos(db::currentCompany(), rdbOpc1->isChecked(),
                                    edtTxtPesquisa->text(), ckbPorSemelhanca->isChecked(),
                                    todos || edtTxtPesquisa->text().isEmpty()));
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao realizar pesquisa dos Cargos!\rMsg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    titulos(dados_, {{u"COD_CARGO", u"Código "},
                     {u"DESCRICAO", u"Cargo"},
                     {u"SALARIO_PISO", u"Salário Piso"},
                     {u"HORAS_TRABALHO", u"Total de Horas"},
                     {u"TIPO_HORAS", u"Tipo de Horas"}});
    titulos(dados_, kCarimbos);
    binder_->load();
}

void TfrmRHCargos::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    // The template's action runs first, then the cursor goes to the description, because the code
    // box above it is read-only.
    dbeDescricao->setFocus();
}

// The dataset never posts here. Its fields are copied into a Cargo, GravaCargo decides and writes,
// and a refusal leaves the window in edit mode with the typed values intact.
void TfrmRHCargos::actSalvarExecute()
{
    const db::DatasetState estado = dados_.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    // Taking the focus away makes Qt finish the edit in the box being typed in, before the fields
    // are read below.
    dbeCodigo->setFocus();
    Cargo c;
    // A new record goes in with code 0. The Locate after the save uses c.codigo, so it counts on
    // GravaCargo having put the final code there.
    c.codigo = estado == db::DatasetState::Insert ? 0 : dados_.FieldByName(u"COD_CARGO"_s).AsInteger();
    c.descricao = dados_.FieldByName(u"DESCRICAO"_s).AsString();
    // A null floor salary is left unset instead of becoming 0, so "no floor" and "a floor of zero"
    // stay different.
    if (!dados_.FieldByName(u"SALARIO_PISO"_s).IsNull())
        c.salarioPiso = dados_.FieldByName(u"SALARIO_PISO"_s).AsFloat();
    c.horasTrabalho = dados_.FieldByName(u"HORAS_TRABALHO"_s).AsString();
    c.tipoHoras = dados_.FieldByName(u"TIPO_HORAS"_s).AsString();
    const RecusaRH r = GravaCargo(*dados_.database(), c, UsuarioAtualRH());
    if (!r.aceita()) {
        // Pairs each column a refusal can name with its editor on this window.
        MostraRecusa(r, {{u"DESCRICAO"_s, dbeDescricao},
                         {u"SALARIO_PISO"_s, dbeSalarioPiso},
                         {u"TIPO_HORAS"_s, dbcTipoHoras},
                         {u"HORAS_TRABALHO"_s, dbeHorasTrabalho}});
        return;
    }
    // The row is already in the database, so the template's cancel only drops the dataset's
    // pending copy and ends edit mode.
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    // Searches for everything, because the text in the search box might leave the saved row out
    // and Locate would not find it.
    PesquisaCargos(true);
    dados_.Locate(u"COD_CARGO"_s, c.codigo);
    binder_->load();
}

void TfrmRHCargos::actExcluirExecute()
{
    if (dados_.IsEmpty())
        return;
    const int codigo = dados_.FieldByName(u"COD_CARGO"_s).AsInteger();
    db::Database &db = *dados_.database();
    // The check comes before the confirmation, so nobody is asked to confirm a deletion that a
    // linked employee rules out.
    if (CargoEmUso(db, codigo)) {
        MensagemSistema(
            u"Cargo está vinculado à um ou mais colaboradores. Exclusão não permitida."_s, u"E"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    MostraRecusa(ExcluiCargo(db, codigo, UsuarioAtualRH()));
    setStatus(u"Excluido"_s);
    PesquisaCargos(true);
}

// --- Sectors.

TfrmRHSetores::TfrmRHSetores(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmRHSetores"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaDepartamentoPessoal(), 1, 2);
    setDataset(&dados_);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Setor"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    SoDigitosNaPesquisa(edtTxtPesquisa, {rdbOpc1});
    auto *l = new QGridLayout(tbsDetalhe);
    dbeCodigo = campo(tbsDetalhe, u"dbeCodigo"_s, true);
    dbeCodigo->setMaximumWidth(100);
    dbeDescricao = campo(tbsDetalhe, u"dbeDescricao"_s);
    dbeDescricao->setMaxLength(50);
    l->addWidget(new QLabel(u"Código"_s, tbsDetalhe), 0, 0);
    l->addWidget(dbeCodigo, 0, 1);
    l->addWidget(new QLabel(u"Setor"_s, tbsDetalhe), 1, 0);
    l->addWidget(dbeDescricao, 1, 1, 1, 3);
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindDisplay(dbeCodigo, u"COD_SETOR"_s);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);
    l->addWidget(carimbos(tbsDetalhe, binder_), 2, 0, 1, 4);
    l->setRowStretch(3, 1);
    l->setColumnStretch(3, 1);
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this](bool t) { PesquisaSetores(t); });
    rebindAction(actAlterar, &TfrmRHSetores::actAlterarExecute);
    rebindAction(actSalvar, &TfrmRHSetores::actSalvarExecute);
    rebindAction(actExcluir, &TfrmRHSetores::actExcluirExecute);
}

TfrmRHSetores::~TfrmRHSetores()
{
    // As in the positions window, the template must drop its pointer before the member dataset is
    // destroyed.
    setDataset(nullptr);
}

QString TfrmRHSetores::Caption()
{
    return u":: Setores :: "_s;
}

void TfrmRHSetores::FormShow()
{
    ui::TfrmTempManut::FormShow();
    PesquisaSetores(true);
}

// Same flow as PesquisaCargos: an empty text lists all sectors, and a failed query ends the method
// before titles and editors are refreshed.
void TfrmRHSetores::PesquisaSetores(bool todos)
{
    try {
        abre(dados_, ConsultaSetores(db::currentCompany(), rdbOpc1->isChecked(),
                                     edtTxtPesquisa->text(), ckbPorSemelhanca->isChecked(),
                                     todos || edtTxtPesquisa->text().isEmpty()));
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    titulos(dados_, {{u"COD_SETOR", u"Código"}, {u"DESCRICAO", u"Setor"}});
    titulos(dados_, kCarimbos);
    binder_->load();
}

void TfrmRHSetores::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    dbeDescricao->setFocus();
}

void TfrmRHSetores::actSalvarExecute()
{
    const db::DatasetState estado = dados_.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    // Ends the edit in the description box, so the text read into the Setor below is the latest
    // one.
    dbeCodigo->setFocus();
    // The values are given by position, code first and description second; 0 stands for a sector
    // that has no code yet.
    Setor s{estado == db::DatasetState::Insert ? 0 : dados_.FieldByName(u"COD_SETOR"_s).AsInteger(),
            dados_.FieldByName(u"DESCRICAO"_s).AsString()};
    const RecusaRH r = GravaSetor(*dados_.database(), s, UsuarioAtualRH());
    if (!r.aceita()) {
        MostraRecusa(r, {{u"DESCRICAO"_s, dbeDescricao}});
        return;
    }
    // GravaSetor has written the row, so the dataset's pending copy is dropped, the full list is
    // read again and the cursor goes back to s.codigo.
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    PesquisaSetores(true);
    dados_.Locate(u"COD_SETOR"_s, s.codigo);
    binder_->load();
}

void TfrmRHSetores::actExcluirExecute()
{
    if (dados_.IsEmpty())
        return;
    const int codigo = dados_.FieldByName(u"COD_SETOR"_s).AsInteger();
    db::Database &db = *dados_.database();
    // Sectors still linked to employees are turned away before the question is asked.
    if (SetorEmUso(db, codigo)) {
        MensagemSistema(
            u"Setor está vinculado à um ou mais colaboradores. Exclusão não permitida."_s, u"E"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    MostraRecusa(ExcluiSetor(db, codigo, UsuarioAtualRH()));
    setStatus(u"Excluido"_s);
    PesquisaSetores(true);
}

} // namespace tarvo::hr
