/*
 * Edits the current company's Frutap parameters, one row at a time, on top of the maintenance
 * template. The dataset dados_ is shared by the template, which lists and saves it, and by
 * binder_, which ties the plain editors to its columns. The movement types stay outside the
 * binder: marcaTipos turns the stored comma list into ticks, and actSalvarExecute turns the ticks
 * back into the list. Dataset events all lead to atualizaEdicao, which enables the unbound
 * controls and remembers the branch of the row being edited.
 */
#include "integrations/ui/frm_frutap_parametros.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "integrations/exportacao_frutap.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

TfrmFrutapParametros::TfrmFrutapParametros(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmFrutapParametros"_s);
    setWindowTitle(u"Integração Frutap - Parâmetros"_s);
    // The form deletes itself when closed, so it has to be created with new and no pointer to it
    // may be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(u"Vendas"_s, 13, 18);
    edtUniqueTable->setText(u"VD_PARAM_FRUTAP"_s);
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    // The current company's rows only.
    dados_.setSql(u"SELECT COD_EMP, COD_DIV, CNPJ_FRUTAP, CAMINHO_SALVAR_ARQUIVO,"
                  " TIPOS_MOVTO_PADRAO, QTD_DIAS_PERIODO, COD_CLIENTE_FRUTAP FROM VD_PARAM_FRUTAP"
                  " WHERE COD_EMP = :COD_EMP ORDER BY COD_DIV"_s);
    dados_.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    dados_.setUpdateTable(u"VD_PARAM_FRUTAP"_s);
    setDataset(&dados_);
    pnlPesquisa->hide();

    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *f = new QFormLayout();
    cbbFilial = new QComboBox(tbsDetalhe);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumContentsLength(30);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db, app::lookupScope(db, db::currentCompany(), user.userCode), false,
                         cbbFilial);
    dbeCodCliente = new QLineEdit(tbsDetalhe);
    dbeCodCliente->setObjectName(u"dbeCodCliente"_s);
    dbeCodCliente->setValidator(new QIntValidator(0, 9999999, dbeCodCliente));
    dbeCnpj = new QLineEdit(tbsDetalhe);
    dbeCnpj->setObjectName(u"dbeCnpj"_s);
    // With a mask set, text() keeps the separators and drops the blanks, so an unfilled edit
    // yields "../-" and not an empty string. That is the form in which the value reaches the check
    // on saving.
    dbeCnpj->setInputMask(u"99.999.999/9999-99;_"_s);
    dbeCaminho = new QLineEdit(tbsDetalhe);
    dbeCaminho->setObjectName(u"dbeCaminho"_s);
    dbeCaminho->setMaxLength(255);
    btnPath = new QToolButton(tbsDetalhe);
    btnPath->setObjectName(u"btnPath"_s);
    btnPath->setText(u"..."_s);
    auto *caminho = new QHBoxLayout();
    caminho->addWidget(dbeCaminho);
    caminho->addWidget(btnPath);
    f->addRow(u"Filial"_s, cbbFilial);
    f->addRow(u"Código do cliente Frutap"_s, dbeCodCliente);
    f->addRow(u"CNPJ da Frutap"_s, dbeCnpj);
    f->addRow(u"Caminho onde o arquivo gerado será salvo"_s, caminho);
    layout->addLayout(f);
    auto *padroes = new QGroupBox(u" Valores padrão ao abrir a tela de geração "_s, tbsDetalhe);
    auto *fp = new QFormLayout(padroes);
    cbxTipos = new TRyCheckCombo(padroes);
    cbxTipos->setObjectName(u"cbxTipos"_s);
    cbxTipos->setMinimumContentsLength(30);
    cbxTipos->addCheckItem(u"000-TODOS"_s, 0);
    QSqlQuery q = db.exec(u"SELECT COD_TIPO_OP, APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ?"
                          " AND TIPO = 'S' ORDER BY COD_TIPO_OP"_s,
                          {db::currentCompany()});
    while (q.next())
        cbxTipos->addCheckItem(q.value(0).toString() + u"-"_s + q.value(1).toString().trimmed(),
                               q.value(0).toInt());
    dbeDias = new QLineEdit(padroes);
    dbeDias->setObjectName(u"dbeDias"_s);
    dbeDias->setValidator(new QIntValidator(0, 9999, dbeDias));
    dbeDias->setMaximumWidth(60);
    auto *dias = new QHBoxLayout();
    dias->addWidget(new QLabel(u"Últimos"_s, padroes));
    dias->addWidget(dbeDias);
    dias->addWidget(new QLabel(u"dias"_s, padroes));
    dias->addStretch();
    fp->addRow(u"Tipos de Movimento de Venda"_s, cbxTipos);
    fp->addRow(u"Quantidade de dias do perído"_s, dias);
    layout->addWidget(padroes);
    layout->addStretch();

    // Each editor must exist before it is bound. cbxTipos is left out because several ticks share
    // one column.
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindCombo(cbbFilial, u"COD_DIV"_s);
    binder_->bindNumber(dbeCodCliente, u"COD_CLIENTE_FRUTAP"_s, 0);
    binder_->bindText(dbeCnpj, u"CNPJ_FRUTAP"_s);
    binder_->bindText(dbeCaminho, u"CAMINHO_SALVAR_ARQUIVO"_s);
    binder_->bindNumber(dbeDias, u"QTD_DIAS_PERIODO"_s, 0);
    connect(btnPath, &QToolButton::clicked, this, [this] {
        const QString pasta = ui::EscolheArquivo(
            {.tipo = ui::PedidoArquivo::Tipo::Pasta, .titulo = u"Selecione a pasta"_s});
        if (pasta.isEmpty())
            return;
        dbeCaminho->setText(pasta);
        // setText does not emit textEdited, so the signal is raised by hand to make the chosen
        // folder count as typed by the user.
        Q_EMIT dbeCaminho->textEdited(pasta);
    });
    // One refresh serves all six events, so a new way of changing state or row needs no separate
    // enabling code. The lambdas hold this, which is why the destructor clears them.
    for (db::Dataset::Handler *h : {&dados_.AfterOpen, &dados_.AfterInsert, &dados_.AfterEdit,
                                    &dados_.AfterPost, &dados_.AfterCancel, &dados_.AfterScroll})
        *h = [this](db::Dataset &) { atualizaEdicao(); };
    // The two methods are not declared as overrides, so the template's actions have to be pointed
    // at them; each calls the template's own version inside.
    rebindAction(actNovo, &TfrmFrutapParametros::actNovoExecute);
    rebindAction(actSalvar, &TfrmFrutapParametros::actSalvarExecute);
}

// dados_ is destroyed after this body but before the template base. The handlers are cleared so
// that no late dataset event reaches a form being torn down, and the template lets go of the
// dataset while it still exists.
TfrmFrutapParametros::~TfrmFrutapParametros()
{
    for (db::Dataset::Handler *h : {&dados_.AfterOpen, &dados_.AfterInsert, &dados_.AfterEdit,
                                    &dados_.AfterPost, &dados_.AfterCancel, &dados_.AfterScroll})
        *h = nullptr;
    setDataset(nullptr);
}

void TfrmFrutapParametros::FormShow()
{
    if (!dados_.Active())
        dados_.Open();
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"COD_DIV", u"Filial"},
                   {u"CNPJ_FRUTAP", u"CNPJ Frutap"},
                   {u"CAMINHO_SALVAR_ARQUIVO", u"Caminho"},
                   {u"TIPOS_MOVTO_PADRAO", u"Tipos de Movimento"},
                   {u"QTD_DIAS_PERIODO", u"Qtd. Dias"}};
    // Hiding everything first means a column shows in the list only if it is named above. COD_EMP
    // and COD_CLIENTE_FRUTAP therefore stay hidden.
    for (const QString &nome : dados_.fieldNames())
        dados_.FieldByName(nome).SetVisible(false);
    for (const auto &t : titulos) {
        db::Field &c = dados_.FieldByName(QString::fromUtf16(t.campo));
        c.SetDisplayLabel(QString::fromUtf16(t.titulo));
        c.SetVisible(true);
    }
    ui::TfrmTempManut::FormShow();
    binder_->load();
    atualizaEdicao();
}

// Ticks the types stored in the current row: "2,5,9" ticks the items whose data is 2, 5 and 9 and
// clears the others. Without an open dataset or a row, everything is cleared.
void TfrmFrutapParametros::marcaTipos()
{
    QList<int> tipos;
    if (dados_.Active() && !dados_.IsEmpty())
        for (const QString &p : dados_.FieldByName(u"TIPOS_MOVTO_PADRAO"_s).AsString().split(u','))
            tipos << p.trimmed().toInt();
    for (int i = 0; i < cbxTipos->itemCount(); ++i)
        cbxTipos->setChecked(i, tipos.contains(cbxTipos->itemData(i).toInt()));
}

void TfrmFrutapParametros::atualizaEdicao()
{
    const bool editando = dados_.Active() && dados_.State() != db::DatasetState::Browse;
    cbxTipos->setEnabled(editando);
    btnPath->setEnabled(editando);
    // AfterEdit comes before the user changes anything, so this captures the branch the row was
    // stored under. An insert has no earlier branch, and the empty optional tells the save check
    // so.
    if (dados_.State() == db::DatasetState::Edit)
        filialOriginal_ = dados_.FieldByName(u"COD_DIV"_s).AsInteger();
    else if (dados_.State() == db::DatasetState::Insert)
        filialOriginal_.reset();
    // While editing, the ticks are newer than the column, which is written only on saving;
    // reloading them then would discard the user's choice.
    if (!editando)
        marcaTipos();
}

void TfrmFrutapParametros::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The template may not have started an insert; the defaults must not be written into an
    // existing row.
    if (dados_.State() != db::DatasetState::Insert)
        return;
    // No editor shows the company, yet the query filters by it, so it is filled in here.
    dados_.FieldByName(u"COD_EMP"_s).SetAsInteger(db::currentCompany());
    dados_.FieldByName(u"QTD_DIAS_PERIODO"_s).SetAsInteger(30);
    // atualizaEdicao does not touch the ticks during an insert, so those of the row shown before
    // must be cleared here. The binder is then reloaded to show the values just set by code.
    cbxTipos->unselectAll();
    binder_->load();
    atualizaEdicao();
}

void TfrmFrutapParametros::actSalvarExecute()
{
    if (!dados_.Active() || dados_.State() == db::DatasetState::Browse)
        return;
    // The check works on what the editors hold. Text that is not a number, such as an empty
    // customer code, becomes 0.
    ParametrosFrutap p;
    p.COD_DIV = cbbFilial->currentData().toInt();
    p.COD_CLIENTE_FRUTAP = dbeCodCliente->text().toInt();
    p.CNPJ_FRUTAP = dbeCnpj->text();
    p.CAMINHO_SALVAR_ARQUIVO = dbeCaminho->text();
    p.QTD_DIAS_PERIODO = dbeDias->text().isEmpty() ? 0 : dbeDias->text().toInt();
    QStringList tipos;
    // The same ticks are gathered twice: as numbers for the check and as text for the column, so
    // ticking 2 and 5 gives "2,5".
    for (const QVariant &d : cbxTipos->checkedData()) {
        p.TIPOS_MOVTO_PADRAO << d.toInt();
        tipos << d.toString();
    }
    const QString problemas = ConfereParametrosFrutap(
        db::TRyApplicationContext::ADOConnection(), db::currentCompany(), p, filialOriginal_);
    if (!problemas.isEmpty()) {
        MensagemSistema(problemas, u"E"_s);
        return;
    }
    // Written only once the check has passed and before the template saves, since no binding
    // carries this column.
    dados_.FieldByName(u"TIPOS_MOVTO_PADRAO"_s).SetValue(tipos.join(u','));
    // A failure in saving is shown as a message; an exception must not leave a slot and travel
    // through Qt's event loop.
    try {
        ui::TfrmTempManut::actSalvarExecute();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
}

} // namespace tarvo::integrations
