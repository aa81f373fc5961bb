/*
 * Grants, lists and removes a customer's releases for a discount outside the price list, each
 * release going with a token. CarregaLiberacoesCliente is the entry point: it sets the customer in
 * atual_, reloads the grid and puts the token box back to its hidden state, and the include and
 * remove buttons end by calling it again. The grid's dataset also answers whether a release is
 * pending, so it is reloaded before that question is asked. senha_ holds the token while the
 * window shows the same customer. ExibeLiberacaoDescontoLista wraps all this in a modal call.
 */
#include "sales/ui/frm_lib_desc_lista.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/tarvo_application.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Serves as the button's caption and as its state: btnExibeSenhaClick compares the caption with
// this text to learn whether the token is hidden.
const QString exibe = QStringLiteral("Exibe Senha");

// Input errors of the window are information messages; anything else keeps its own text.
void informa(const std::function<void()> &acao)
{
    // The inner catch takes Error and its subclasses; other exceptions pass on to ui::guarded.
    ui::guarded([&] {
        try {
            acao();
        } catch (const Error &e) {
            MensagemSistema(e.message(), text("I"));
        }
    });
}

} // namespace

QString TfrmLibDescLista::Caption()
{
    return text(":: Liberação de Desconto Fora da Lista de Preço ::");
}

// The database is used by the dataset and by the later queries, so it must outlive the window.
TfrmLibDescLista::TfrmLibDescLista(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), cdsRegistros(db), db_(db)
{
    setObjectName(text("frmLibDescLista"));
    setWindowTitle(Caption());
    cdsRegistros.setName(text("cdsRegistros"));

    auto *layout = new QVBoxLayout(body());
    auto *campos = new QFormLayout;
    auto *cliente = new QHBoxLayout;
    edtCodCliente = new QLineEdit(body());
    edtCodCliente->setObjectName(text("edtCodCliente"));
    edtCodCliente->setReadOnly(true);
    edtCodCliente->setMaximumWidth(90);
    edtNomeCliente = new QLineEdit(body());
    edtNomeCliente->setObjectName(text("edtNomeCliente"));
    edtNomeCliente->setReadOnly(true);
    cliente->addWidget(edtCodCliente);
    cliente->addWidget(edtNomeCliente, 1);
    campos->addRow(text("Cód. Cliente"), cliente);

    auto *lista = new QHBoxLayout;
    cboCodLista = new QComboBox(body());
    cboCodLista->setObjectName(text("cboCodLista"));
    cboDescLista = new QComboBox(body());
    cboDescLista->setObjectName(text("cboDescLista"));
    lista->addWidget(cboCodLista);
    lista->addWidget(cboDescLista, 1);
    campos->addRow(text("List. Preço:"), lista);

    dtpExpiracao = new QDateEdit(body());
    dtpExpiracao->setObjectName(text("dtpExpiracao"));
    dtpExpiracao->setCalendarPopup(true);
    dtpExpiracao->setDisplayFormat(text("dd/MM/yyyy"));
    dtpExpiracao->setMaximumWidth(130);
    campos->addRow(text("Data Expiração:"), dtpExpiracao);

    mskDescPerc = new QLineEdit(body());
    mskDescPerc->setObjectName(text("mskDescPerc"));
    mskDescPerc->setAlignment(Qt::AlignRight);
    mskDescPerc->setMaximumWidth(90);
    campos->addRow(text("Percentual Desconto:"), mskDescPerc);
    layout->addLayout(campos);

    auto *botoes = new QHBoxLayout;
    btnIncluir = new QPushButton(text("Incluir"), body());
    btnIncluir->setObjectName(text("btnIncluir"));
    btnRemover = new QPushButton(text("Remover"), body());
    btnRemover->setObjectName(text("btnRemover"));
    btnExibeSenha = new QPushButton(exibe, body());
    btnExibeSenha->setObjectName(text("btnExibeSenha"));
    edt_senha = new QLineEdit(body());
    edt_senha->setObjectName(text("edt_senha"));
    edt_senha->setReadOnly(true);
    edt_senha->setEchoMode(QLineEdit::Password);
    botoes->addWidget(btnIncluir);
    botoes->addWidget(btnRemover);
    botoes->addStretch(1);
    botoes->addWidget(btnExibeSenha);
    botoes->addWidget(edt_senha);
    layout->addLayout(botoes);

    grdRegistros = new QTableView(body());
    grdRegistros->setObjectName(text("grdRegistros"));
    grdRegistros->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRegistros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRegistros->verticalHeader()->hide();
    model_ = new db::DatasetModel(&cdsRegistros, this);
    model_->setReadOnly(true);
    model_->setColumns({{text("DATA_LIBE"), text("Dt Liberação")},
                        {text("COD_LISTA"), text("Cód. Lista")},
                        {text("DATA_EXPIRACAO"), text("Dt Expiração")},
                        {text("DATA_USO"), text("Dt Uso")},
                        {text("USUARIO_LIBERACAO"), text("Usuário Liberação")},
                        {text("USUARIO_USO"), text("Usuário Uso")},
                        {text("VALIDO"), text("VALIDO")},
                        {text("PERC_DESC_FORA_LISTA"), text("% Aplicado")}});
    grdRegistros->setModel(model_);
    grdRegistros->setWordWrap(false);
    layout->addWidget(grdRegistros, 1);
    resize(720, 420);

    // The company's price lists, code and description kept together.
    ui::guarded([this] {
        // Both combos are filled from the same rows in the same order, so one index means the same
        // price list in both. The connections below depend on that.
        QSqlQuery q = db_.exec(text("SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE"
                                    " COD_EMP = ? ORDER BY COD_LSTPRC"),
                               {db::currentCompany()});
        while (q.next()) {
            const QString codigo = q.value(0).toString().trimmed();
            cboCodLista->addItem(codigo, codigo);
            cboDescLista->addItem(q.value(1).toString().trimmed(), codigo);
        }
    });
    // The two combos drive each other without looping: choosing row 2 in one sets row 2 in the
    // other, whose signal sets row 2 again in the first, and an unchanged index emits nothing.
    connect(cboCodLista, &QComboBox::currentIndexChanged, cboDescLista,
            &QComboBox::setCurrentIndex);
    connect(cboDescLista, &QComboBox::currentIndexChanged, cboCodLista,
            &QComboBox::setCurrentIndex);
    connect(btnIncluir, &QPushButton::clicked, this, [this] { btnIncluirClick(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { btnRemoverClick(); });
    connect(btnExibeSenha, &QPushButton::clicked, this, [this] { btnExibeSenhaClick(); });
    // A first value from the local clock; showEvent replaces it with the server's date.
    dtpExpiracao->setDate(QDate::currentDate());
}

// cdsRegistros is a member and is destroyed before the child model, so the model must release it
// here.
TfrmLibDescLista::~TfrmLibDescLista()
{
    model_->setDataset(nullptr);
}

void TfrmLibDescLista::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // Runs at every show, so an expiry date typed earlier goes back to the server's today. If the
    // server cannot be asked, the date already there remains.
    ui::guarded([this] { dtpExpiracao->setDate(db_.serverDateTime().date()); });
}

int TfrmLibDescLista::usuario() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

// Reads the releases of the customer in atual_, which must therefore be set first. The columns are
// sized again to fit the new rows.
void TfrmLibDescLista::listaLiberacoes()
{
    AbreLiberacoesCliente(cdsRegistros, db::currentCompany(), atual_.COD_CLI);
    grdRegistros->resizeColumnsToContents();
}

// Looks for a row with VALIDO "S" in the dataset as last loaded, without a query of its own, so
// callers reload first. It moves the cursor, and leaves it on the first row whatever the answer.
bool TfrmLibDescLista::temPendente()
{
    for (cdsRegistros.First(); !cdsRegistros.Eof(); cdsRegistros.Next())
        if (cdsRegistros.FieldByName(text("VALIDO")).AsString() == QLatin1String("S")) {
            cdsRegistros.First();
            return true;
        }
    cdsRegistros.First();
    return false;
}

void TfrmLibDescLista::CarregaLiberacoesCliente(const obj_Liberac &liberacao)
{
    atual_ = liberacao;
    // Forgets the token of the customer shown before, so it cannot appear under another one.
    senha_.clear();
    edtCodCliente->setText(atual_.COD_CLI > 0 ? QString::number(atual_.COD_CLI) : QString());
    edtNomeCliente->clear();
    if (atual_.COD_CLI > 0) {
        // A failed name lookup is reported, but the releases are still loaded: the name is for
        // display, the code does the work.
        try {
            edtNomeCliente->setText(app::NomeFantasiaCliente(db_, db::currentCompany(), atual_.COD_CLI)
                                        .value_or(QString())
                                        .trimmed());
        } catch (const std::exception &e) {
            MensagemSistema(text("Erro ao pesquisar dados do Cliente. Msg Orig.: ") +
                                errorMessage(e),
                            text("E"));
        }
    }
    ui::guarded([this] {
        // Must come before temPendente below, which scans the rows loaded here.
        listaLiberacoes();
        edt_senha->clear();
        btnExibeSenha->setText(exibe);
        edt_senha->setEchoMode(QLineEdit::Password);
        // The token is shown only to whom may grant releases.
        btnExibeSenha->setEnabled(temPendente() &&
                                  UsuarioConcedeLiberacao(db_, db::currentCompany(), usuario()));
    });
}

void TfrmLibDescLista::btnIncluirClick()
{
    informa([this] {
        // Reloaded first so that a release granted meanwhile from elsewhere counts too; with one
        // pending, no second is added.
        listaLiberacoes();
        if (temPendente()) {
            MensagemSistema(text("Já existe uma liberação pendente"), text("I"));
            return;
        }
        const QString lista = cboCodLista->currentData().toString();
        const double percentual = TextoParaValor(mskDescPerc->text());
        // Written as a negation so that a value that is not a number is refused as well as zero
        // and negatives.
        if (!(percentual > 0)) {
            MensagemSistema(text("Percentual de desconto deve ser maior que 0"), text("I"));
            mskDescPerc->setText(text("0"));
            mskDescPerc->setFocus();
            return;
        }
        const int company = db::currentCompany();
        const double maximo = PercentualMaximoLiberacao(db_, company, usuario());
        // The limit belongs to the logged-in user and is itself allowed. With a limit of 10,
        // entering 12.5 is refused and the field is set to 10 with two decimals, ready for another
        // try.
        if (percentual > maximo) {
            MensagemSistema(text("Desconto aplicado maior que o desconto permitido pelo usuário!") +
                                QLatin1Char('\r') + text("Percentual maximo permitido: ") +
                                formatFloat(maximo, 2),
                            text("I"));
            mskDescPerc->setText(formatFloat(maximo, 2));
            mskDescPerc->setFocus();
            return;
        }
        const QString senha = IncluiLiberacao(db_, company, atual_.COD_CLI, lista, usuario(),
                                              dtpExpiracao->date(), percentual);
        // The reload empties senha_ and the token box, so the new token has to be stored after it;
        // the box stays masked until the user asks to see it.
        CarregaLiberacoesCliente(atual_);
        senha_ = senha;
        edt_senha->setText(senha_);
    });
}

void TfrmLibDescLista::btnRemoverClick()
{
    informa([this] {
        // The removal is decided on fresh rows, as a release may have changed since the grid was
        // loaded.
        listaLiberacoes();
        if (!temPendente()) {
            MensagemSistema(text("Não existe nenhuma liberação pendendete!"), text("I"));
            return;
        }
        RemoveLiberacaoPendente(db_, db::currentCompany(), atual_.COD_CLI, usuario());
        // Also clears the token held in memory, which belonged to the removed release, and
        // disables the show button if nothing is pending.
        CarregaLiberacoesCliente(atual_);
    });
}

void TfrmLibDescLista::btnExibeSenhaClick()
{
    informa([this] {
        if (btnExibeSenha->text() != exibe) {
            btnExibeSenha->setText(exibe);
            edt_senha->setEchoMode(QLineEdit::Password);
        } else {
            // A token is requested just when none is held, for example for a release granted
            // before the window was opened. It is then kept, so hiding and showing again gives the
            // same text without another request.
            if (senha_.isEmpty()) {
                senha_ = NovaSenhaLiberacao(db_, db::currentCompany(), atual_.COD_CLI, usuario());
                edt_senha->setText(senha_);
            }
            btnExibeSenha->setText(text("Oculta Senha"));
            edt_senha->setEchoMode(QLineEdit::Normal);
        }
        update();
    });
}

void ExibeLiberacaoDescontoLista(db::Database &db, int customer, QWidget *parent)
{
    // The guarded pointer turns null if the parent destroys the window during the modal loop, and
    // the delete at the end then does nothing.
    QPointer<TfrmLibDescLista> janela = new TfrmLibDescLista(db, parent);
    // Closing must not delete the window, since this function does so itself after the modal call
    // returns.
    janela->setAttribute(Qt::WA_DeleteOnClose, false);
    obj_Liberac liberacao;
    liberacao.COD_CLI = customer;
    // Loaded before the window is shown, so it opens with the customer's releases already in the
    // grid.
    janela->CarregaLiberacoesCliente(liberacao);
    ui::ExibeFormModal(janela);
    delete janela.data();
}

} // namespace tarvo::sales
