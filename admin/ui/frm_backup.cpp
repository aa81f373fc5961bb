/*
 * Builds the backup window and runs the backup from a single action, shared by the button and the
 * Ctrl+B shortcut. The action asks for a target file, shows a busy bar, calls
 * SP_ERP_BACKUP_DATABASE and turns its outcome into a message. The call gets the company, the
 * signed-in user's code, the file and the dump program held in pgDump_.
 */
#include "admin/ui/frm_backup.h"

#include "admin/backup_sistema.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/frm_temp_actions.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::admin::ui {

TfrmBackup::TfrmBackup(QWidget *parent)
    : TfrmBackup(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmBackup::TfrmBackup(db::Database &db, QWidget *parent) : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmBackup"));
    setWindowTitle(Caption());
    stbPainel0->setText(QStringLiteral("UF_frmBackup"));
    actBackup = criaAcaoTemplate(this, QStringLiteral("actBackup"), QStringLiteral("&Backup"),
                                 QStringLiteral("Backup"), QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(actBackup, &QAction::triggered, this, [this] { actBackupExecute(); });

    auto *layout = new QVBoxLayout(body());
    lblMorvic = new QLabel(QStringLiteral("Tarvo Backup"), body());
    lblMorvic->setObjectName(QStringLiteral("lblMorvic"));
    QFont grande = lblMorvic->font();
    grande.setPointSize(grande.pointSize() + 8);
    grande.setBold(true);
    lblMorvic->setFont(grande);
    lblMorvic->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblMorvic);
    auto *texto = new QLabel(QStringLiteral("Cópia completa do banco de dados do sistema para o"
                                            " arquivo escolhido nesta estação."),
                             body());
    texto->setObjectName(QStringLiteral("lblExplicacao"));
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignCenter);
    layout->addWidget(texto);
    spbBackup = new QToolButton(body());
    spbBackup->setObjectName(QStringLiteral("spbBackup"));
    // The button takes its text and enabled state from actBackup and triggers it, so disabling the
    // action also disables the button.
    spbBackup->setDefaultAction(actBackup);
    spbBackup->setToolButtonStyle(Qt::ToolButtonTextOnly);
    spbBackup->setMinimumSize(140, 40);
    layout->addWidget(spbBackup, 0, Qt::AlignCenter);
    aniProgresso = new QProgressBar(body());
    aniProgresso->setObjectName(QStringLiteral("aniProgresso"));
    // A range of 0 to 0 makes Qt draw a moving busy indicator, as no percentage is tracked here.
    aniProgresso->setRange(0, 0);
    aniProgresso->setTextVisible(false);
    aniProgresso->hide();
    layout->addWidget(aniProgresso);
    layout->addStretch();
    resize(460, 300);
}

QString TfrmBackup::Caption()
{
    return QStringLiteral(":: Backup do Sistema ::");
}

// An empty file name from the picker ends the method before anything starts. After that, both the
// normal and the error path hide the bar before showing a message, so it is not left running
// behind the dialog.
void TfrmBackup::actBackupExecute()
{
    tarvo::ui::PedidoArquivo pedido;
    pedido.tipo = tarvo::ui::PedidoArquivo::Tipo::Salvar;
    pedido.filtro = QStringLiteral("Arquivo de Backup (*.bkp)");
    pedido.sufixoPadrao = QStringLiteral("bkp");
    const QString arquivo = tarvo::ui::EscolheArquivo(pedido);
    if (arquivo.isEmpty())
        return;
    aniProgresso->show();
    // Paints at once instead of waiting for the event loop, because the backup call follows in
    // this same handler.
    repaint();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    jobs::JobOutcome o;
    try {
        o = SP_ERP_BACKUP_DATABASE(db_, db::currentCompany(), usuario.userCode, arquivo, pgDump_);
    } catch (const Error &e) {
        aniProgresso->hide();
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    aniProgresso->hide();
    // An outcome that is neither concluded nor failed ends without a message. A failure reported
    // in the outcome shows its own text, apart from the Error caught above.
    if (o.concluido())
        MensagemSistema(mensagemBackupConcluido(), QStringLiteral("I"));
    else if (o.falhou())
        MensagemSistema(o.mensagem, QStringLiteral("E"));
}

} // namespace tarvo::admin::ui
