/*
 * Builds a dialog that authorises GPS handhelds and shows the outcome in a read-only memo. The
 * constructor creates the widgets and then fills the combo box, whose first entry stands for every
 * handheld. A run turns the current entry back into an id, passes it with the company and user to
 * AutorizaPdasGps and shows the returned ResultadoAutorizacao. The choice lives only in the combo
 * box, so its item text has to keep the form that idPdaEscolhido cuts apart.
 */
#include "salesforce/ui/frm_autorizacao_gps.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "salesforce/distribution/autorizacao_gps.h"
#include "salesforce/distribution/geracao_pda.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

TfrmAutorizacaoGPS::TfrmAutorizacaoGPS(QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    auto *barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    actAutorizar = barra->addAction(u"Autorizar"_s);
    actAutorizar->setShortcut(QKeySequence(u"Ctrl+A"_s));
    actAjuda = barra->addAction(u"Ajuda"_s);
    actAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    actFechar = barra->addAction(u"Fechar"_s);
    actFechar->setShortcut(QKeySequence(u"Ctrl+F"_s));

    cbbPda = new QComboBox(this);
    cbbPda->setMinimumWidth(320);
    auto *linhaPda = new QHBoxLayout;
    linhaPda->addWidget(new QLabel(u"PDA"_s, this));
    linhaPda->addWidget(cbbPda, 1);
    mmoResultado = new QPlainTextEdit(this);
    mmoResultado->setReadOnly(true);

    auto *layout = new QVBoxLayout(this);
    // A QDialog has no toolbar area, so the bar takes the layout's menu bar slot, which keeps it
    // above the other widgets.
    layout->setMenuBar(barra);
    layout->addLayout(linhaPda);
    layout->addWidget(mmoResultado, 1);
    resize(560, 420);

    connect(actAutorizar, &QAction::triggered, this, &TfrmAutorizacaoGPS::actAutorizarExecute);
    connect(actAjuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    connect(actFechar, &QAction::triggered, this, &QDialog::close);
    // Fills cbbPda, so it has to come after the widgets are created.
    CarregaPdasGps();
}

QString TfrmAutorizacaoGPS::Caption()
{
    return u":: Autorização GPS ::"_s;
}

void TfrmAutorizacaoGPS::CarregaPdasGps()
{
    cbbPda->clear();
    // Added before the query, so a failed load still leaves one entry to choose.
    cbbPda->addItem(u"Todos"_s);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    try {
        // The qualified name reaches the free function; inside the class the bare name would find
        // this method instead.
        for (const PdaDistribuicao &p :
             salesforce::CarregaPdasGps(db::TRyApplicationContext::ADOConnection(),
                                        db::currentCompany(), usuario.userCode))
            cbbPda->addItem(p.idPda + u" - "_s + p.modelo.trimmed());
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
    cbbPda->setCurrentIndex(0);
}

QString TfrmAutorizacaoGPS::idPdaEscolhido() const
{
    const QString texto = cbbPda->currentText();
    if (cbbPda->currentIndex() <= 0)
        return {};
    // Only the first hyphen cuts: "12 - X-200" gives "12 ", trimmed to "12", so hyphens in the
    // model do no harm.
    return texto.section(u'-', 0, 0).trimmed();
}

void TfrmAutorizacaoGPS::actAutorizarExecute()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    ResultadoAutorizacao r;
    try {
        r = AutorizaPdasGps(db::TRyApplicationContext::ADOConnection(),
                            {.empresa = db::currentCompany(),
                             .codUsuario = usuario.userCode,
                             .idPda = idPdaEscolhido()});
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        // The memo still holds the lines of the previous run, as it is replaced only after a run
        // that gets through.
        return;
    }
    if (r.semIdAutenticacao) {
        MensagemSistema(u"ID de autenticação inexistente. Verifique no cadastro de configurações"
                        " de PDA!"_s,
                        u"E"_s);
        if (ConfirmacaoSistema(u"Deseja abrir o formulário de configurações?"_s)) {
            if (QWidget *w = CriaFormPorNome(u"TfrmParametrosGerais"_s)) {
                w->setAttribute(Qt::WA_DeleteOnClose);
                w->setWindowModality(Qt::ApplicationModal);
                // exec() waits here until a dialog is closed, while another kind of widget is only
                // shown; WA_DeleteOnClose frees either one.
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->exec();
                else
                    w->show();
            }
        }
        // The run is not repeated once the settings are closed; the user has to start it again.
        return;
    }
    mmoResultado->setPlainText(r.memo.join(u'\n'));
    if (const QString fim = MensagemFinalAutorizacaoGps(r); !fim.isEmpty())
        MensagemSistema(fim, u"I"_s);
}

} // namespace tarvo::salesforce
