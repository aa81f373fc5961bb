/*
 * Runs the address maintenance window over one dataset, which feeds both the template's list and,
 * through a binder, the detail editors. abreLista opens that dataset for the current company; the
 * constructor, the search and the save all go through it. New and Delete extend the template's own
 * steps. Save instead hands the editors' texts to the address rules, cancels the pending record
 * and reopens the list on the saved row. The editors and the binder must exist before a form event
 * or action uses them, so the constructor builds them before it binds the actions.
 */
#include "barcode/ui/frm_wms_warehouse.h"

#include "barcode/codebar_menu.h"
#include "catalogue/enderecos_wms.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

QLineEdit *campo(QWidget *pai, const QString &nome, bool somenteLeitura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(somenteLeitura);
    return e;
}

QGroupBox *grupoCarimbo(QWidget *pai, const QString &titulo, QLineEdit *usuario,
                        QLineEdit *data)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QGridLayout(g);
    l->addWidget(new QLabel(u"Usuário"_s, g), 0, 0);
    l->addWidget(usuario, 0, 1);
    l->addWidget(new QLabel(u"Data/Hora"_s, g), 1, 0);
    l->addWidget(data, 1, 1);
    return g;
}

} // namespace

TfrmWmsWarehouse::TfrmWmsWarehouse(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmWmsWarehouse"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaCodeBar(), 6, 1);
    // The delete addresses this table only.
    ckbSYSUniqueTable->setChecked(true);
    edtUniqueTable->setText(u"WMS_WAREHOUSE"_s);
    dados_.setUpdateTable(u"WMS_WAREHOUSE"_s);
    setDataset(&dados_);
    rdbOpc1->setText(u"Endereço"_s);
    rdbOpc2->setText(u"Observação"_s);
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    // Ticking the box reopens the full list at once; unticking it leaves the list as it is until
    // the next search.
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this](bool todos) {
        if (todos)
            abreLista(true);
    });
    montaDetalhe();
    abreLista(true);

    // New and Delete still call the template's version inside their handlers; Save does not,
    // because the address rules do the writing.
    rebindAction(actNovo, &TfrmWmsWarehouse::actNovoExecute);
    rebindAction(actSalvar, &TfrmWmsWarehouse::actSalvarExecute);
    rebindAction(actExcluir, &TfrmWmsWarehouse::actExcluirExecute);
}

TfrmWmsWarehouse::~TfrmWmsWarehouse()
{
    // dados_ is a member of this class, so it is destroyed before the template's destructor runs.
    // Detaching it first keeps the template from holding a pointer to a dead dataset.
    setDataset(nullptr);
}

QString TfrmWmsWarehouse::Caption()
{
    return u":: WMS - Endereços ::"_s;
}

void TfrmWmsWarehouse::montaDetalhe()
{
    auto *l = new QGridLayout(tbsDetalhe);
    dbeCodigo = campo(tbsDetalhe, u"dbeCodigo"_s, true);
    dbeCodigo->setMaximumWidth(100);
    dbeEndereco = campo(tbsDetalhe, u"dbeEndereco"_s, false);
    dbeEndereco->setMaxLength(100);
    dbeObs = campo(tbsDetalhe, u"dbeObs"_s, false);
    dbeObs->setMaxLength(200);
    dbcOcupado = new QComboBox(tbsDetalhe);
    dbcOcupado->setObjectName(u"dbcOcupado"_s);
    // The item data S or N is the stored value and the text is what the user reads, so the binding
    // does not depend on the wording.
    dbcOcupado->addItem(u"Sim"_s, u"S"_s);
    dbcOcupado->addItem(u"Não"_s, u"N"_s);
    dbcOcupado->setEnabled(false);
    dbeUsuarioCad = campo(tbsDetalhe, u"dbeUsuarioCad"_s, true);
    dbeDataCad = campo(tbsDetalhe, u"dbeDataCad"_s, true);
    dbeUsuarioAlt = campo(tbsDetalhe, u"dbeUsuarioAlt"_s, true);
    dbeDataAlt = campo(tbsDetalhe, u"dbeDataAlt"_s, true);
    l->addWidget(new QLabel(u"Código"_s, tbsDetalhe), 0, 0);
    l->addWidget(dbeCodigo, 0, 1);
    l->addWidget(new QLabel(u"Endereço"_s, tbsDetalhe), 1, 0);
    l->addWidget(dbeEndereco, 1, 1, 1, 2);
    l->addWidget(new QLabel(u"Observação"_s, tbsDetalhe), 2, 0);
    l->addWidget(dbeObs, 2, 1, 1, 2);
    l->addWidget(new QLabel(u"Ocupado"_s, tbsDetalhe), 3, 0);
    l->addWidget(dbcOcupado, 3, 1);
    l->addWidget(grupoCarimbo(tbsDetalhe, u"Cadastro"_s, dbeUsuarioCad, dbeDataCad), 4, 0, 1, 2);
    l->addWidget(grupoCarimbo(tbsDetalhe, u"Alteração"_s, dbeUsuarioAlt, dbeDataAlt), 4, 2);
    l->setRowStretch(5, 1);
    l->setColumnStretch(2, 1);
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindDisplay(dbeCodigo, u"COD_INT"_s);
    binder_->bindText(dbeEndereco, u"ENDERECO"_s);
    binder_->bindText(dbeObs, u"OBS"_s);
    binder_->bindCombo(dbcOcupado, u"OCUPADO"_s);
    binder_->bindDisplay(dbeUsuarioCad, u"USUARIO_CAD"_s);
    binder_->bindDisplay(dbeDataCad, u"DATA_HR_CAD"_s);
    binder_->bindDisplay(dbeUsuarioAlt, u"USUARIO_ALT"_s);
    binder_->bindDisplay(dbeDataAlt, u"DATA_HR_ALT"_s);
    // The occupied flag is display only here: the combo is disabled and its binding locked, and
    // the save does not pass it to the rules.
    binder_->setLocked(u"OCUPADO"_s, true);
}

// Builds the query afresh on each call. With "A-01" typed, "Observação" chosen and similarity off,
// the condition added is AND OBS = :TEXTO; with similarity on it becomes a contains match on the
// same column.
void TfrmWmsWarehouse::abreLista(bool todos)
{
    QString sql = u"SELECT COD_EMP, COD_INT, ENDERECO, OBS, OCUPADO, USUARIO_CAD, DATA_HR_CAD,"
                  " USUARIO_ALT, DATA_HR_ALT FROM WMS_WAREHOUSE WHERE COD_EMP = :COD_EMP"_s;
    const QString texto = edtTxtPesquisa->text();
    // An empty search line counts as no filter, so it lists all the company's addresses rather
    // than those with a blank column.
    const bool filtra = !todos && !texto.isEmpty();
    // The column comes from the two fixed options; the text is bound.
    const QString coluna = rdbOpc2->isChecked() ? u"OBS"_s : u"ENDERECO"_s;
    if (filtra)
        sql += u" AND "_s + coluna +
               (ckbPorSemelhanca->isChecked() ? db::likeOperator(u":TEXTO"_s) : u" = :TEXTO"_s);
    dados_.Close();
    dados_.setSql(sql + u" ORDER BY ENDERECO"_s);
    dados_.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    // :TEXTO is in the SQL only when a filter applies, so the parameter is set under the same
    // condition.
    if (filtra)
        dados_.ParamByName(u"TEXTO"_s)
            .SetValue(ckbPorSemelhanca->isChecked() ? db::likeContains(texto) : texto);
    try {
        // A failed open is reported and not passed on, so callers cannot assume an open dataset;
        // FormShow tests Active() for that reason.
        dados_.Open();
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar cadastros de endereços existentes. Msg. Orig.: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
}

void TfrmWmsWarehouse::Pesquisar()
{
    abreLista(ckbTodosRegistros->isChecked());
}

void TfrmWmsWarehouse::FormShow()
{
    ui::TfrmTempManut::FormShow();
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"COD_INT", u"Código"},
                   {u"ENDERECO", u"Endereço"},
                   {u"OBS", u"Observação"},
                   {u"OCUPADO", u"Ocupado"},
                   {u"USUARIO_CAD", u"Usuário Cadastro"},
                   {u"DATA_HR_CAD", u"Data Cad."},
                   {u"USUARIO_ALT", u"Usuário Alteração"},
                   {u"DATA_HR_ALT", u"Data Alteração"}};
    // The labels belong to the fields of an open dataset, so they are skipped when the opening
    // failed.
    if (dados_.Active()) {
        for (const auto &t : titulos)
            dados_.FieldByName(QString::fromUtf16(t.campo))
                .SetDisplayLabel(QString::fromUtf16(t.titulo));
        if (db::Field *emp = dados_.FindField(u"COD_EMP"_s))
            emp->SetVisible(false);
    }
    binder_->load();
}

void TfrmWmsWarehouse::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The template may not have started an insert; the preset below needs a record in that state.
    if (dados_.State() != db::DatasetState::Insert)
        return;
    // A new address starts as free. The binder is loaded afterwards because the value was set on
    // the dataset, not in the combo.
    dados_.FieldByName(u"OCUPADO"_s).SetAsString(u"N"_s);
    binder_->load();
    dbeEndereco->setFocus();
}

void TfrmWmsWarehouse::actSalvarExecute()
{
    const db::DatasetState estado = dados_.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // An insert sends no code, which tells the rules to create a row; an edit sends the current
    // COD_INT. The texts come straight from the editors, so what is on screen is what gets saved.
    catalogue::GravacaoEnderecoWms g{
        .empresa = db::currentCompany(),
        .codInt = estado == db::DatasetState::Insert
                      ? std::nullopt
                      : std::optional<int>(dados_.FieldByName(u"COD_INT"_s).AsInteger()),
        .endereco = dbeEndereco->text(),
        .obs = dbeObs->text(),
        .usuario = user.userCode,
        .apelidoUsuario = db::currentNickname()};
    catalogue::ResultadoEnderecoWms r;
    try {
        r = catalogue::GravaEnderecoWms(*dados_.database(), g);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        // After an exception or a refusal the method leaves before the cancel, so the pending
        // record and the typed texts stay for correction.
        return;
    }
    if (!r.mensagem.isEmpty()) {
        MensagemSistema(r.mensagem, u"I"_s);
        dbeEndereco->setFocus();
        return;
    }
    // The rules wrote the row: the pending record is dropped and the list shows the saved one.
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    // The full list is opened whatever the search line says; a filter could hide the saved row and
    // Locate would not find it. r.codInt also covers a new row, whose code was not known before
    // the save.
    abreLista(true);
    dados_.Locate(u"COD_INT"_s, r.codInt);
    binder_->load();
}

void TfrmWmsWarehouse::actExcluirExecute()
{
    // The table name sits in an editor of the template, so it is set again just before the delete
    // that relies on it.
    edtUniqueTable->setText(u"WMS_WAREHOUSE"_s);
    ui::TfrmTempManut::actExcluirExecute();
}

} // namespace tarvo::barcode
