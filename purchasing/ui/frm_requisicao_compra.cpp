/*
 * Lets a clerk search, enter, change and delete purchase requisitions on top of the maintenance
 * template. Searches build an SQL condition for the data module's header dataset, whose scroll
 * handler loads the lines of the current row while nothing is being edited. New and edit put that
 * dataset in Insert or Edit, and the typing stays in the datasets and editors until saving gathers
 * it into plain structures and hands them to GravaRequisicao. After a successful save the
 * datasets' own pending changes are discarded and the requisition is read again, so the datasets
 * never write it themselves. Refusals come back as text or as a message with a field to focus, and
 * leave the edit open.
 */
#include "purchasing/ui/frm_requisicao_compra.h"

#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/period_validation.h"
#include "framework/ui/tarvo_application.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace tarvo::purchasing {

namespace {

// Decodes the literal as UTF-8 so that accented captions come out right; plain ASCII names such as
// column names go through QLatin1String instead.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Dataset column and grid title. The AfterOpen handler hides any column missing from this list, so
// a new column in the query stays invisible until it is added here.
const QList<QPair<const char *, const char *>> kColunasGrade = {
    {"COD_DIV", "Filial"},
    {"COD_REQ", "Cód. Requisição"},
    {"TIPO_REQ", "Tipo"},
    {"STATUS_DESC", "Status"},
    {"USUARIO_CADASTRO", "Requisitante"},
    {"DATA_CADASTRO", "Data da Requisição"},
    {"OBS", "Observação"},
    {"DATA_AUTORIZ", "Data Autorização"},
    {"NOME_AUTORIZ", "Autorizador"},
    {"DATA_CANC", "Data de Cancelamento"},
    {"USUARIO_CANC", "Usuário Cancelamento"},
    {"MOTIVO_N_APROVACAO", "Motivo Não Aprovação"},
    {"MOTIVO_CANC", "Motivo do Cancelamento"},
    {"DATA_N_APROVACAO", "Data Não Aprovação"},
    {"USUARIO_N_APROVACAO", "Usuário Não Aprovação"},
};

// The codes each entry of the status search selects: the requisitions still awaiting a
// decision (also while in an authoriser's list), refused, approved and cancelled.
const char *const kFiltrosStatus[] = {" AND STATUS IN (0, 1, 2, 5)", " AND STATUS = 3",
                                      " AND STATUS = 4", " AND STATUS = 6"};

// Date editor for two-digit day, month and year. The mask puts the slashes in itself and shows an
// underscore for each position not yet typed, so the text is never empty even when no date was
// entered.
QLineEdit *campoData(QWidget *pai, const char *nome)
{
    auto *edit = new QLineEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setInputMask(S("99/99/99;_"));
    edit->setMaximumWidth(90);
    return edit;
}

} // namespace

TfrmRequisicaoCompra::TfrmRequisicaoCompra(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), db_(db), dm_(db), filiais_(db)
{
    setObjectName(S("frmRequisicaoCompra"));
    setWindowTitle(S(":: Requisição de Compras ::"));
    setRoutine(S("Compras"), 2, 1);
    setDataset(&dm_.adodtsRequisicao);
    ckbSYSBatchOpt->setChecked(true);
    ckbSYSFechaDataSet->setChecked(true);
    ckbSYSAbreDataSetFormShow->setChecked(false);
    // The binder must exist before montaCabecalho, which registers its editors with it as it
    // creates them.
    binder_ = new ui::DatasetEditorBinder(dm_.adodtsRequisicao, this);
    montaPesquisa();
    montaCabecalho();
    montaItens();
    // The toolbar actions run this class's handlers instead of the template's. New, edit and
    // cancel call the template's handler themselves at the point they need it; save and delete do
    // their whole work here.
    rebindAction(actNovo, &TfrmRequisicaoCompra::actNovoExecute);
    rebindAction(actAlterar, &TfrmRequisicaoCompra::actAlterarExecute);
    rebindAction(actSalvar, &TfrmRequisicaoCompra::actSalvarExecute);
    rebindAction(actCancelar, &TfrmRequisicaoCompra::actCancelarExecute);
    rebindAction(actExcluir, &TfrmRequisicaoCompra::actExcluirExecute);
    // Runs on each open, because every search reopens the dataset. All fields are hidden first and
    // the ones in kColunasGrade are shown again with their titles; names are compared without
    // regard to case.
    dm_.adodtsRequisicao.AfterOpen = [](db::Dataset &rows) {
        for (int n = 0; n < rows.FieldCount(); ++n) {
            db::Field &field = rows.Fields(n);
            field.SetVisible(false);
            for (const auto &[nome, titulo] : kColunasGrade)
                if (field.FieldName().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) {
                    field.SetDisplayLabel(S(titulo));
                    field.SetVisible(true);
                }
        }
    };
    // Loads the lines of the row the cursor lands on. It is skipped in Insert and Edit, when the
    // lines dataset holds typing that is not saved yet; handlers that need the lines then open
    // them explicitly.
    dm_.adodtsRequisicao.AfterScroll = [this](db::Dataset &) {
        if (!editando())
            AbreItensRequisicao();
    };
}

TfrmRequisicaoCompra::~TfrmRequisicaoCompra()
{
    // The handlers and the template both refer to members of this class. They are detached here
    // because dm_ is destroyed before the template's base part, which would otherwise keep a
    // pointer to a dataset that is gone.
    dm_.adodtsRequisicao.AfterOpen = nullptr;
    dm_.adodtsRequisicao.AfterScroll = nullptr;
    setDataset(nullptr);
}

void TfrmRequisicaoCompra::montaPesquisa()
{
    rdbOpc1->setText(S("Cód. Requisição"));
    rdbOpc2->setText(S("Requisitante"));
    rdbOpc3->setText(S("Data"));
    // The template's search row has to be a box layout, since the cast is not checked. New widgets
    // are placed relative to rdbOpc3 and edtTxtPesquisa, so their order follows the template's.
    auto *linha = static_cast<QBoxLayout *>(rdbOpc3->parentWidget()->layout());
    int posicao = linha->indexOf(rdbOpc3) + 1;
    // Shares the parent of the template's options, as Qt makes sibling radio buttons exclusive by
    // default.
    rdbOpc4 = new QRadioButton(S("Filial"), rdbOpc3->parentWidget());
    rdbOpc4->setObjectName(S("rdbOpc4"));
    linha->insertWidget(posicao++, rdbOpc4);
    rdbOpc5 = new QRadioButton(S("Status"), rdbOpc3->parentWidget());
    rdbOpc5->setObjectName(S("rdbOpc5"));
    linha->insertWidget(posicao++, rdbOpc5);
    rdbOpc1->setChecked(true);
    edtDataInicial = campoData(rdbOpc3->parentWidget(), "edtDataInicial");
    edtDataFinal = campoData(rdbOpc3->parentWidget(), "edtDataFinal");
    cbbStatus = new QComboBox(rdbOpc3->parentWidget());
    cbbStatus->setObjectName(S("cbbStatus"));
    // The position of each entry is the index into kFiltrosStatus, so both lists must keep the
    // same order and length. "Liberada" is entry 2 and selects STATUS = 4.
    cbbStatus->addItems(
        {S("Aguardando Aprovação"), S("Não Autorizada"), S("Liberada"), S("Cancelada")});
    // No status is preselected; btnPesquisarClick asks for one while the index is -1.
    cbbStatus->setCurrentIndex(-1);
    btnPesquisar = new QPushButton(S("Pesquisar"), rdbOpc3->parentWidget());
    btnPesquisar->setObjectName(S("btnPesquisar"));
    const int depoisDoTexto = linha->indexOf(edtTxtPesquisa) + 1;
    int i = depoisDoTexto;
    for (QWidget *w : {static_cast<QWidget *>(edtDataInicial), static_cast<QWidget *>(edtDataFinal),
                       static_cast<QWidget *>(cbbStatus), static_cast<QWidget *>(btnPesquisar)}) {
        // Hidden from the start because rdbOpc1 was checked before mostraFiltros is connected, so
        // no toggle has run it yet.
        linha->insertWidget(i++, w);
        w->setVisible(false);
    }
    // The final date follows the initial one as it is typed.
    connect(edtDataInicial, &QLineEdit::textEdited, edtDataFinal, &QLineEdit::setText);
    // Shows only the editors the chosen option uses: the text box for number, requester and
    // branch, two dates for the date, the list for the status. The search button appears just for
    // the last two, which Pesquisar does not handle.
    const auto mostraFiltros = [this] {
        const bool data = rdbOpc3->isChecked(), status = rdbOpc5->isChecked();
        edtTxtPesquisa->setVisible(!data && !status);
        edtDataInicial->setVisible(data);
        edtDataFinal->setVisible(data);
        cbbStatus->setVisible(status);
        btnPesquisar->setVisible(data || status);
    };
    // A change of option fires toggled twice, once for the button released and once for the one
    // pressed. The lambda reads the current state rather than the signal's argument, so the last
    // call leaves the right editors showing.
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2, rdbOpc3, rdbOpc4, rdbOpc5})
        connect(opcao, &QRadioButton::toggled, this, mostraFiltros);
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ckbTodosRegistrosClick(); }); });
}

void TfrmRequisicaoCompra::montaCabecalho()
{
    auto *pagina = new QVBoxLayout(tbsDetalhe);
    auto *cabecalho = new QGroupBox(tbsDetalhe);
    cabecalho->setObjectName(S("grbCabecalho"));
    auto *grade = new QGridLayout(cabecalho);
    // Creates a read-only display with its label in the given column and the editor in the next
    // one. Column 2 therefore takes columns 2 and 3, and the next pair on that row starts at 4.
    const auto exibe = [&](const char *nome, const char *campo, const char *rotulo, int linha,
                           int coluna) {
        auto *edit = new QLineEdit(cabecalho);
        edit->setObjectName(QLatin1String(nome));
        edit->setReadOnly(true);
        grade->addWidget(new QLabel(S(rotulo), cabecalho), linha, coluna);
        grade->addWidget(edit, linha, coluna + 1);
        binder_->bindDisplay(edit, QLatin1String(campo));
        return edit;
    };
    edtNumero = exibe("edtNumero", "COD_REQ", "Nº Requisição", 0, 0);
    dblckFilial = new QComboBox(cabecalho);
    dblckFilial->setObjectName(S("dblckFilial"));
    dblckFilial->setMinimumWidth(240);
    grade->addWidget(new QLabel(S("Filial"), cabecalho), 0, 2);
    grade->addWidget(dblckFilial, 0, 3);
    binder_->bindCombo(dblckFilial, S("COD_DIV"));
    auto *tipo = new QGroupBox(S("Tipo de Requisição"), cabecalho);
    tipo->setObjectName(S("rdgTipoRequisicao"));
    auto *tipoLinha = new QHBoxLayout(tipo);
    auto *manual = new QRadioButton(S("Manual"), tipo);
    auto *automatico = new QRadioButton(S("Automático"), tipo);
    tipoLinha->addWidget(manual);
    tipoLinha->addWidget(automatico);
    // The type is shown but cannot be chosen by the clerk; actNovoExecute sets it to M for
    // requisitions entered here.
    tipo->setEnabled(false);
    binder_->bindRadios({{manual, S("M")}, {automatico, S("A")}}, S("AUTO_MANUAL"));
    grade->addWidget(tipo, 0, 4, 1, 2);
    exibe("edtRequisitante", "USUARIO_CADASTRO", "Requisitante", 1, 0);
    exibe("edtDataRequisicao", "DATA_CADASTRO", "Data Requisição", 1, 2);
    exibe("edtAutorizador", "NOME_AUTORIZ", "Autorizador", 2, 0);
    exibe("edtDataAutorizacao", "DATA_AUTORIZ", "Data Autorização", 2, 2);
    edtStatus = exibe("edtStatus", "STATUS_DESC", "Status Requisição", 1, 4);
    edtObs = new QLineEdit(cabecalho);
    edtObs->setObjectName(S("edtObs"));
    edtObs->setMaxLength(80);
    grade->addWidget(new QLabel(S("Observação"), cabecalho), 2, 4);
    grade->addWidget(edtObs, 2, 5);
    binder_->bindText(edtObs, S("OBS"), true);
    pagina->addWidget(cabecalho);
    // Lets eventFilter see the focus leaving the branch, which leads to FilialExit.
    dblckFilial->installEventFilter(this);
    btnInformacoes = new QToolButton(this);
    btnInformacoes->setObjectName(S("btnInformacoes"));
    btnInformacoes->setText(S("?"));
    btnInformacoes->setToolTip(S("Infomações do Formulário"));
    tlbPrincipal->addWidget(btnInformacoes);
    connect(btnInformacoes, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnInformacoesClick(); }); });
}

// Brings the focus back while a new requisition has no branch. An existing one is not checked, as
// actAlterarExecute locks the branch.
void TfrmRequisicaoCompra::FilialExit()
{
    if (dm_.adodtsRequisicao.State() == db::DatasetState::Insert &&
        dblckFilial->currentIndex() < 0) {
        MensagemSistema(S("Informe a filial da requisição!"), S("I"));
        dblckFilial->setFocus();
    }
}

void TfrmRequisicaoCompra::btnInformacoesClick()
{
    MensagemSistema(S(" Informações sobre o formulário de Requisição de Compras \n\nAo abrir o "
                      "formulário, a pesquisa padrão traz sempre as requisições de hoje e de "
                      "ontem."),
                    S("I"));
}

bool TfrmRequisicaoCompra::eventFilter(QObject *watched, QEvent *event)
{
    // Saving or cancelling from the toolbar takes no focus, so a focus leaving "Filial" is the
    // clerk moving on to the lines.
    // Only the clerk moving on counts: a message box or the list's popup taking the focus does
    // not, or the message would call itself again.
    if (watched == dblckFilial && event->type() == QEvent::FocusOut) {
        // The event is not consumed, so the combo box still does its own focus handling after the
        // check.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
            motivo == Qt::MouseFocusReason)
            ui::guarded([this] { FilialExit(); });
    }
    if (watched == edtCodProd && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        db::Dataset &i = dm_.adodtsReq_Item;
        // Escape drops the line being typed; Enter on a new requisition starts one.
        if (tecla == Qt::Key_Escape && i.State() != db::DatasetState::Browse) {
            ui::guarded([this, &i] {
                i.Cancel();
                mostraItem();
            });
            // Consumed so that the key goes no further than dropping the line; Escape with no line
            // in progress falls through to the template.
            return true;
        }
        // Requires the lines dataset in Browse, so Enter cannot start a second line over one still
        // being typed. While an existing requisition is edited the key goes to the template.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) &&
            dm_.adodtsRequisicao.State() == db::DatasetState::Insert &&
            i.State() == db::DatasetState::Browse) {
            ui::guarded([this] { AdicionaItemRequisicao(); });
            return true;
        }
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

// True from the start of a new or edit action until the header is saved or cancelled. The state of
// the lines dataset does not count.
bool TfrmRequisicaoCompra::editando() const
{
    const db::DatasetState estado = dm_.adodtsRequisicao.State();
    return estado == db::DatasetState::Insert || estado == db::DatasetState::Edit;
}

void TfrmRequisicaoCompra::FormShow()
{
    dm_.AbreFiliaisUsuario(0, filiais_);
    // Cleared first so that showing the window again does not repeat the branches. The combo box
    // is filled before the search because the binder shows COD_DIV through the code stored with
    // each entry.
    dblckFilial->clear();
    for (filiais_.First(); !filiais_.Eof(); filiais_.Next())
        dblckFilial->addItem(filiais_.FieldByName(S("FILIAL")).AsString(),
                             filiais_.FieldByName(S("COD_DIV")).AsInteger());
    PesquisaRequisicoesRecentes();
    ui::TfrmTempManut::FormShow();
    AbreItensRequisicao();
}

void TfrmRequisicaoCompra::PesquisaRequisicoesRecentes()
{
    // Takes the day from the database server, so a workstation with a wrong clock still lists the
    // right days. The end is exclusive: on 10 March the range runs from 9 March 00:00 up to, but
    // not including, 11 March 00:00.
    const QDate hoje = db_.serverDateTime().date();
    dm_.SelecionaRequisicoes(
        S(" AND DATA >= ? AND DATA < ?"),
        {QDateTime(hoje.addDays(-1), QTime(0, 0)), QDateTime(hoje.addDays(1), QTime(0, 0))});
}

// Searches by the text typed. The column name comes from fixed literals and the text travels as a
// parameter, so nothing typed becomes part of the SQL.
void TfrmRequisicaoCompra::Pesquisar()
{
    const char *coluna = nullptr;
    // The numeric codes are cast to text so that both the exact and the similarity search can
    // compare them with what was typed. In an exact search, 12 finds requisition 12 and not 120.
    if (rdbOpc1->isChecked())
        coluna = "CAST(COD_REQ AS VARCHAR(20))";
    else if (rdbOpc2->isChecked())
        coluna = "USUARIO_CADASTRO";
    else if (rdbOpc4->isChecked())
        coluna = "CAST(COD_DIV AS VARCHAR(20))";
    // Date and status leave no column here; btnPesquisarClick runs those searches.
    if (!coluna)
        return;
    const QString texto = edtTxtPesquisa->text();
    if (ckbPorSemelhanca->isChecked())
        dm_.SelecionaRequisicoes(S(" AND ") + QLatin1String(coluna) + db::likeOperator(),
                                 {db::likeContains(texto)});
    else
        dm_.SelecionaRequisicoes(S(" AND ") + QLatin1String(coluna) + S(" = ?"), {texto});
}

void TfrmRequisicaoCompra::btnPesquisarClick()
{
    if (rdbOpc5->isChecked()) {
        // Checked before the index is used, since -1 would read outside kFiltrosStatus.
        if (cbbStatus->currentIndex() < 0) {
            MensagemSistema(S("Informe o status desejado para pesquisa!"), S("I"));
            cbbStatus->setFocus();
            return;
        }
        dm_.SelecionaRequisicoes(QLatin1String(kFiltrosStatus[cbbStatus->currentIndex()]), {});
        return;
    }
    if (!ValidaPeriodo(edtDataInicial, edtDataFinal, S("S")))
        return;
    const QDate inicio = DataDigitada(edtDataInicial->text());
    const QDate fim = DataDigitada(edtDataFinal->text());
    // The day after the final date is the exclusive limit, so rows of the final day count whatever
    // their time. From 01/03 to 05/03 the query stops just before 06/03 00:00.
    dm_.SelecionaRequisicoes(
        S(" AND DATA >= ? AND DATA < ?"),
        {QDateTime(inicio, QTime(0, 0)), QDateTime(fim.addDays(1), QTime(0, 0))});
    dm_.adodtsRequisicao.First();
}

void TfrmRequisicaoCompra::ckbTodosRegistrosClick()
{
    TfrmTempManut::ckbTodosRegistrosClick();
    const bool todos = ckbTodosRegistros->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{rdbOpc1, rdbOpc2, rdbOpc3, rdbOpc4,
                                                       edtDataInicial, edtDataFinal, btnPesquisar})
        w->setEnabled(!todos);
    // An empty condition adds no filter. Clearing the box only enables the search editors again
    // here, without running a search.
    if (todos)
        dm_.SelecionaRequisicoes(QString(), {});
}

void TfrmRequisicaoCompra::actNovoExecute()
{
    // The template moves the dataset to Insert. If it did not, the handler stops before it can
    // overwrite fields of an existing row.
    ui::TfrmTempManut::actNovoExecute();
    db::Dataset &r = dm_.adodtsRequisicao;
    if (r.State() != db::DatasetState::Insert)
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // Fields are set before binder_->load(), which brings them to the editors. COD_REQ is not set
    // here: saving passes 0 as the number of a new requisition.
    r.FieldByName(S("COD_EMP")).SetValue(db::currentCompany());
    r.FieldByName(S("AUTO_MANUAL")).SetValue(S("M"));
    r.FieldByName(S("COD_USER_CADASTRO")).SetValue(user.userCode);
    r.FieldByName(S("USUARIO_CADASTRO")).SetValue(user.name);
    r.FieldByName(S("STATUS")).SetValue(0);
    // Opens the lines for number 0, as the requisition has no number yet, so those of the row
    // shown before do not stay on the page.
    dm_.AbreItensRequisicao(0);
    binder_->load();
    binder_->updateEditable();
    // Done after the binder has loaded and set what is editable, so that its calls cannot undo it.
    // The clerk has to choose the branch, as none is suggested.
    dblckFilial->setCurrentIndex(-1);
    dblckFilial->setEnabled(true);
    atualizaItensHabilitados();
    dblckFilial->setFocus();
}

void TfrmRequisicaoCompra::actAlterarExecute()
{
    db::Dataset &r = dm_.adodtsRequisicao;
    if (!r.Active() || r.IsEmpty() || editando())
        return;
    // Asks by company and number instead of relying on the STATUS of the loaded row, which may be
    // older than the stored one. An empty text means the change is allowed.
    const QString recusa = VerificaStatusRequisicao(db_, db::currentCompany(),
                                                    r.FieldByName(S("COD_REQ")).AsInteger());
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, S("I"));
        return;
    }
    ui::TfrmTempManut::actAlterarExecute();
    if (!editando())
        return;
    // Called explicitly because the scroll handler does nothing once the dataset is in Edit.
    AbreItensRequisicao();
    binder_->updateEditable();
    // The branch is fixed once the requisition exists. This follows updateEditable so that the
    // binder does not enable it again.
    dblckFilial->setEnabled(false);
    atualizaItensHabilitados();
}

// Takes the clerk to the editor a refusal points at; Nenhum, a refusal tied to no line field, goes
// to the branch. Every CampoItem value needs a case, because alvo is used without a null check.
void TfrmRequisicaoCompra::focaCampo(CampoItem campo)
{
    QWidget *alvo = nullptr;
    switch (campo) {
    case CampoItem::Produto:
        alvo = edtCodProd;
        break;
    case CampoItem::Unidade:
        alvo = dblckUnid;
        break;
    case CampoItem::Quantidade:
        alvo = edtQtde;
        break;
    case CampoItem::CentroCusto:
        alvo = dblckCodReduzido;
        break;
    case CampoItem::Dias:
        alvo = edtDias;
        break;
    case CampoItem::Motivo:
        alvo = edtMotivo;
        break;
    case CampoItem::Nenhum:
        alvo = dblckFilial;
        break;
    }
    // The page is brought forward first, since a widget on a hidden tab does not get the focus
    // until it is shown.
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    alvo->setFocus();
}

void TfrmRequisicaoCompra::actSalvarExecute()
{
    if (!editando())
        return;
    db::Dataset &r = dm_.adodtsRequisicao;
    db::Dataset &i = dm_.adodtsReq_Item;
    // A line still being typed is dropped, not saved; only lines already placed in the dataset
    // reach itensDigitados.
    if (i.State() != db::DatasetState::Browse)
        i.Cancel();
    const bool inserindo = r.State() == db::DatasetState::Insert;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The right demanded depends on the action: Incluir for a new requisition, Alterar for an
    // existing one.
    app::exigeDireito(db_, db::currentCompany(), user.userCode, S("Compras"), 2, 1,
                      inserindo ? app::Direito::Incluir : app::Direito::Alterar);
    Requisicao cabecalho;
    cabecalho.empresa = db::currentCompany();
    // Zero stands for a requisition without a number. The same field is used to reopen it at the
    // end, so for a new one GravaRequisicao has to leave the assigned number in cabecalho.
    cabecalho.codReq = inserindo ? 0 : r.FieldByName(S("COD_REQ")).AsInteger();
    cabecalho.filial = dblckFilial->currentIndex() < 0 ? 0 : dblckFilial->currentData().toInt();
    cabecalho.obs = edtObs->text();
    cabecalho.codUser = user.userCode;
    cabecalho.usuario = user.name;
    QList<ItemRequisicao> linhas = itensDigitados();
    // A refusal ends the handler with both datasets as they were, so the clerk can correct and
    // save again. With a branch chosen but no lines, a new line is started instead of only moving
    // the focus.
    if (const RecusaRequisicao recusa = GravaRequisicao(db_, cabecalho, linhas)) {
        MensagemSistema(recusa.mensagem, S("I"));
        if (linhas.isEmpty() && cabecalho.filial > 0)
            AdicionaItemRequisicao();
        else
            focaCampo(recusa.campo);
        return;
    }
    // GravaRequisicao has already written everything, so the pending changes of both datasets are
    // thrown away. The header must also leave Insert or Edit here, or the scroll handler would
    // stay silent during the reopening.
    i.CancelUpdates();
    r.Cancel();
    r.CancelUpdates();
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    setStatus(S("Gravado"));
    reabreNaRequisicao(cabecalho.codReq);
}

// Narrows the list to this one requisition and reads it back, so the page shows the stored values
// rather than the typed ones.
void TfrmRequisicaoCompra::reabreNaRequisicao(int codReq)
{
    dm_.SelecionaRequisicoes(S(" AND COD_REQ = ?"), {codReq});
    dm_.adodtsRequisicao.First();
    AbreItensRequisicao();
    binder_->load();
    binder_->updateEditable();
    atualizaItensHabilitados();
}

void TfrmRequisicaoCompra::actCancelarExecute()
{
    // Line changes are discarded before the header's state is checked, so this happens even when
    // the header is not being edited.
    db::Dataset &i = dm_.adodtsReq_Item;
    if (i.State() != db::DatasetState::Browse)
        i.Cancel();
    i.CancelUpdates();
    db::Dataset &r = dm_.adodtsRequisicao;
    if (!editando())
        return;
    r.Cancel();
    r.CancelUpdates();
    ui::TfrmTempManut::actCancelarExecute();
    // The header is out of edit by now, and the stored lines replace the ones just discarded.
    AbreItensRequisicao();
    binder_->load();
    binder_->updateEditable();
    atualizaItensHabilitados();
}

void TfrmRequisicaoCompra::actExcluirExecute()
{
    db::Dataset &r = dm_.adodtsRequisicao;
    if (!r.Active() || r.IsEmpty() || editando())
        return;
    // Narrower than the search entry of the same name, which also lists statuses 1, 2 and 5: a
    // requisition with status 1 appears there but is refused here.
    if (r.FieldByName(S("STATUS")).AsInteger() != AguardandoAprovacao) {
        MensagemSistema(
            S("Só é permitida exclusão para requisição com status \"Aguardando Aprovação\""),
            S("I"));
        return;
    }
    // Loads the lines of the row about to be deleted before the question is asked.
    AbreItensRequisicao();
    if (!ConfirmacaoSistema(S("Deseja realmente excluir este registro?"), S("S")))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db_, db::currentCompany(), user.userCode, S("Compras"), 2, 1,
                      app::Direito::Excluir);
    // ExcluiRequisicao can still refuse after the check on the loaded row; it returns the reason,
    // or an empty text when the requisition was deleted.
    const QString recusa =
        ExcluiRequisicao(db_, db::currentCompany(), r.FieldByName(S("COD_REQ")).AsInteger());
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, S("I"));
        return;
    }
    // Refreshing instead of selecting again keeps the current search, now without the deleted row.
    // The lines are then opened for the row that became current.
    r.Refresh();
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    AbreItensRequisicao();
}

} // namespace tarvo::purchasing
