/*
 * Runs a small window that copies one user's access to another within the current company. Showing
 * it fills both combos with the user's name as caption and the code as data. Copiar asks for
 * confirmation, passes the two codes and the signed-in user's code to SP_ERP_COPIAACESSOUSUARIO,
 * and reports the outcome in a message and in the second status panel. The database is held by
 * reference, so it must outlive the window.
 */
#include "admin/ui/frm_copia_acesso_usuarios.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_temp_actions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSqlQuery>
#include <QToolBar>

namespace tarvo::admin::ui {

TfrmCopiaAcessoUsuarios::TfrmCopiaAcessoUsuarios(QWidget *parent)
    : TfrmCopiaAcessoUsuarios(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCopiaAcessoUsuarios::TfrmCopiaAcessoUsuarios(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmCopiaAcessoUsuarios"));
    setWindowTitle(Caption());
    stbPainel0->setText(QStringLiteral("UF_frmCopiaAcessoUsuarios"));
    // Ctrl+C belongs to "Copiar" here.
    actCancelar->setShortcut({});
    // Qt treats one key sequence on two enabled actions of a window as ambiguous and triggers
    // neither, hence the shortcut is taken from actCancelar first.
    actCopiar = criaAcaoTemplate(this, QStringLiteral("actCopiar"), QStringLiteral("Copiar"),
                                 QStringLiteral("Copiar"), QKeySequence(Qt::CTRL | Qt::Key_C));
    tlbButton->insertAction(actAjuda, actCopiar);
    connect(actCopiar, &QAction::triggered, this, [this] { actCopiarExecute(); });

    auto *form = new QFormLayout(body());
    dblckUsuarioOrigem = new QComboBox(body());
    dblckUsuarioOrigem->setObjectName(QStringLiteral("dblckUsuarioOrigem"));
    dblckUsuarioDestino = new QComboBox(body());
    dblckUsuarioDestino->setObjectName(QStringLiteral("dblckUsuarioDestino"));
    // Room for a whole user name (NOME has 30 characters).
    for (QComboBox *combo : {dblckUsuarioOrigem, dblckUsuarioDestino})
        combo->setMinimumContentsLength(30);
    form->addRow(QStringLiteral("Usuário de Origem"), dblckUsuarioOrigem);
    form->addRow(QStringLiteral("Usuário de Destino"), dblckUsuarioDestino);
}

QString TfrmCopiaAcessoUsuarios::Caption()
{
    return QStringLiteral(":: Copia Acesso Usuários ::");
}

// Reloads the lists on each show event, so users added since then appear and an earlier choice is
// dropped.
void TfrmCopiaAcessoUsuarios::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    FormShow();
}

void TfrmCopiaAcessoUsuarios::FormShow()
{
    for (QComboBox *combo : {dblckUsuarioOrigem, dblckUsuarioDestino}) {
        combo->clear();
        // The current company's users only: codes are the company's own.
        QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_USER, NOME FROM TUSUARIOS WHERE"
                                              " COD_EMPRESA = ? ORDER BY NOME, COD_USER"),
                               {db::currentCompany()});
        while (q.next())
            combo->addItem(q.value(1).toString(), q.value(0).toInt());
        // Qt selects the first item added to an empty combo; -1 undoes that, so both users must be
        // picked on purpose.
        combo->setCurrentIndex(-1);
    }
}

void TfrmCopiaAcessoUsuarios::actCopiarExecute()
{
    if (!ConfirmacaoSistema(
            QStringLiteral("Deseja realmente efetuar a cópia de acesso do usuário?"))) {
        stbPainel1->setText(QStringLiteral("Copia abortada!"));
        return;
    }
    stbPainel1->setText(QStringLiteral("Aguarde, copiando..."));
    // Override cursors form a stack, so this call needs exactly one restore. The catch below keeps
    // the error text in `falha` instead of leaving the method, which lets the restore run on
    // failure too and before a message opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    QString falha;
    try {
        // The destination user goes before the source user, the reverse of their order on the
        // form.
        app::SP_ERP_COPIAACESSOUSUARIO(db_, db::currentCompany(),
                                       dblckUsuarioDestino->currentData().toInt(),
                                       dblckUsuarioOrigem->currentData().toInt(), user.userCode);
    } catch (const std::exception &e) {
        falha = errorMessage(e);
    }
    QApplication::restoreOverrideCursor();
    if (!falha.isEmpty()) {
        MensagemSistema(QStringLiteral("Problemas na cópia : ") + falha, QStringLiteral("E"));
        stbPainel1->setText(QStringLiteral("Problemas ao copiar!"));
        return;
    }
    MensagemSistema(QStringLiteral("Processo de cópia executado com sucesso!"),
                    QStringLiteral("I"));
    stbPainel1->setText(QStringLiteral("Cópia concluída!"));
}

} // namespace tarvo::admin::ui
