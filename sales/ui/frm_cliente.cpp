/*
 * Edits one customer row in a form that another screen opens together with an undo callback. An
 * opening method stores the context, loads the row through the dataset and puts it in edit mode,
 * and the binder then links its fields to the line edits. Saving posts the row in a transaction
 * and drops the callback. Cancelling, or closing the window unsaved, runs the callback at most
 * once per opening, because every exit ends in closeEvent.
 */
#include "sales/ui/frm_cliente.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::sales {

TfrmCliente::TfrmCliente(QWidget *parent)
    : TfrmCliente(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the whole form but loads no row; one of the AbreDo methods has to be called before there
// is anything to edit.
TfrmCliente::TfrmCliente(db::Database &db, QWidget *parent)
    : QWidget(parent), adodtsClientes(db), db_(db)
{
    setObjectName(QStringLiteral("TfrmCliente"));
    setWindowTitle(QStringLiteral(":: Clientes ::"));
    // Qt deletes the widget once a close is accepted, so it must live on the heap and callers must
    // not keep a plain pointer to it past that point.
    setAttribute(Qt::WA_DeleteOnClose);
    adodtsClientes.setSql(QStringLiteral("SELECT * FROM TCLIENTES WHERE COD_EMP = ? AND"
                                         " COD_CLI = ?"));
    adodtsClientes.setUpdateTable(QStringLiteral("TCLIENTES"));

    auto *layout = new QVBoxLayout(this);
    tlbPrincipal = new QToolBar(this);
    tlbPrincipal->setObjectName(QStringLiteral("tlbPrincipal"));
    tlbPrincipal->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actSalvar = tlbPrincipal->addAction(QStringLiteral("Salvar"));
    actSalvar->setObjectName(QStringLiteral("actSalvar"));
    actSalvar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actCancelar = tlbPrincipal->addAction(QStringLiteral("Cancelar"));
    actCancelar->setObjectName(QStringLiteral("actCancelar"));
    actCancelar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    layout->addWidget(tlbPrincipal);
    form_ = new QFormLayout;
    form_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    layout->addLayout(form_);
    layout->addStretch(1);

    // Must exist before the first campo call, which uses both form_ and binder_.
    binder_ = new ui::DatasetEditorBinder(adodtsClientes, this);
    dbedtCodigo = new QLineEdit(this);
    dbedtCodigo->setObjectName(QStringLiteral("dbedtCodigo"));
    dbedtCodigo->setMaximumWidth(120);
    form_->addRow(QStringLiteral("Código"), dbedtCodigo);
    binder_->bindDisplay(dbedtCodigo, QStringLiteral("COD_CLI"));
    dbedtRazaoSocial =
        campo("dbedtRazaoSocial", "RAZAO_SOCIAL", QStringLiteral("Razão Social"), 50);
    dbedtNomeFantasia =
        campo("dbedtNomeFantasia", "NOME_FANTASIA", QStringLiteral("Nome Fantasia"), 30);
    dbedtCNPJ = campo("dbedtCNPJ", "CNPJ", QStringLiteral("C.N.P.J./C.P.F."), 14);
    campo("dbedtIE", "IE", QStringLiteral("Insc. Estadual"), 18);
    campo("dbedtEndereco", "ENDERECO", QStringLiteral("Endereço"), 60);
    campo("dbedtNumero", "NUMERO", QStringLiteral("Número"), 6);
    campo("dbedtComplemento", "COMPLEMENTO", QStringLiteral("Complemento"), 60);
    campo("dbedtBairro", "BAIRRO", QStringLiteral("Bairro"), 40);
    campo("dbedtCEP", "CEP", QStringLiteral("CEP"), 8);
    campo("dbedtUF", "UF", QStringLiteral("UF"), 2);
    campo("dbedtTelefones", "TELEFONES", QStringLiteral("Telefones"), 30);
    campo("dbedtEmail", "EMAIL", QStringLiteral("E-mail"), 80);

    connect(actSalvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    connect(actCancelar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actCancelarExecute(); }); });
    // Both actions stay off until abre has a row in edit mode.
    actSalvar->setEnabled(false);
    actCancelar->setEnabled(false);
}

TfrmCliente::~TfrmCliente() = default;

// Creates a line edit, adds it to the form and binds it to a dataset column. The name and field
// strings must be Latin-1.
QLineEdit *TfrmCliente::campo(const char *name, const char *field, const QString &label,
                              int maxLength)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    // The width follows the length limit, clamped to 8 to 50 characters, at two thirds of an M
    // each. With an M of 12 pixels, UF (2) is treated as 8 and gets 64 pixels, while ENDERECO (60)
    // is treated as 50 and gets 400.
    edit->setMinimumWidth(qBound(8, maxLength, 50) * edit->fontMetrics().horizontalAdvance(u'M') *
                          2 / 3);
    form_->addRow(label, edit);
    binder_->bindText(edit, QString::fromLatin1(field), true);
    return edit;
}

void TfrmCliente::AbreDoPreCadastro(int codOrigem, int codCliente, const Rotina &rotina,
                                    Desfazer desfazer)
{
    abre(Origem::PreCadastro, codOrigem, codCliente, rotina, std::move(desfazer));
}

void TfrmCliente::AbreDoClientePDV(int codOrigem, int codCliente, const Rotina &rotina,
                                   Desfazer desfazer)
{
    abre(Origem::ClientePDV, codOrigem, codCliente, rotina, std::move(desfazer));
}

// Shared by both entry points, which differ only in the origin they record. The undo callback is
// stored before the row is loaded, so if the lookup throws, closing the window still runs it.
void TfrmCliente::abre(Origem origem, int codOrigem, int codCliente, const Rotina &rotina,
                       Desfazer desfazer)
{
    origem_ = origem;
    codOrigem_ = codOrigem;
    codCliente_ = codCliente;
    rotina_ = rotina;
    desfazer_ = std::move(desfazer);
    adodtsClientes.Close();
    // Values are positional: company first, then customer, matching the order of the placeholders
    // in the SELECT.
    adodtsClientes.setParams({db::currentCompany(), codCliente});
    adodtsClientes.Open();
    if (adodtsClientes.IsEmpty())
        throw Error(QStringLiteral("Cliente %1 não encontrado.").arg(codCliente));
    adodtsClientes.Edit();
    binder_->load();
    binder_->updateEditable();
    actSalvar->setEnabled(true);
    actCancelar->setEnabled(true);
}

void TfrmCliente::actSalvarExecute()
{
    // Without a row in edit mode there is nothing to post.
    if (adodtsClientes.State() != db::DatasetState::Edit)
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // Checked before the transaction starts; an exception here leaves the edit and the undo
    // callback as they were.
    app::exigeDireito(db_, db::currentCompany(), user.userCode, rotina_.sistema, rotina_.menu,
                      rotina_.item, app::Direito::Alterar);
    {
        // If Post or commit throws, the lines below are skipped, so the callback survives and a
        // later close still undoes the opener's work.
        db::Transaction tx(db_);
        adodtsClientes.Post();
        tx.commit();
    }
    // Saved: the customer stays.
    desfazer_ = nullptr;
    origem_ = Origem::Nenhuma;
    binder_->updateEditable();
    actSalvar->setEnabled(false);
    actCancelar->setEnabled(false);
    close();
}

// Returns true when there was nothing to undo or the callback succeeded, and false when it threw
// an Error, which is reported to the user here.
bool TfrmCliente::desfaz()
{
    if (!desfazer_)
        return true;
    // Taken out of the member before it runs, so the second call, made from closeEvent after a
    // cancel, finds it empty and returns at once.
    Desfazer desfazer = std::move(desfazer_);
    desfazer_ = nullptr;
    // Pending edits are dropped before the callback works on the database.
    if (adodtsClientes.State() == db::DatasetState::Edit)
        adodtsClientes.Cancel();
    try {
        desfazer(db_);
    } catch (const Error &) {
        MensagemSistema(QStringLiteral("Falha ao inserir o pré-cliente no cadastro de clientes."),
                        QStringLiteral("I"));
        return false;
    }
    return true;
}

void TfrmCliente::actCancelarExecute()
{
    desfaz();
    origem_ = Origem::Nenhuma;
    // The dataset is closed before the binder reloads, so the editors are refreshed from a dataset
    // without a row.
    adodtsClientes.Close();
    binder_->load();
    binder_->updateEditable();
    actSalvar->setEnabled(false);
    actCancelar->setEnabled(false);
    close();
}

// Also reached through close() in both actions; by then the callback is already gone and desfaz
// does nothing.
void TfrmCliente::closeEvent(QCloseEvent *event)
{
    // Closing without saving is a cancel: what the opener created goes.
    desfaz();
    QWidget::closeEvent(event);
}

} // namespace tarvo::sales
