/*
 * Builds the shared dialog that authorises the handhelds of sellers or supervisors, one flag
 * telling the two apart. That flag picks the title, the tooltip, the filter of the handheld list
 * and the function that does the run. Id and model sit in two combo boxes filled in the same
 * order, so one index means the same handheld in both. A run reads the chosen id, calls the
 * matching function and puts the returned lines in the memo.
 */
#include "salesforce/ui/frm_autorizacao_pda.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "salesforce/distribution/autorizacao_envio.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

TfrmAutorizacaoPda::TfrmAutorizacaoPda(bool supervisor, QWidget *parent)
    : QDialog(parent), supervisor_(supervisor)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The base class can't ask the derived one for its title while it is being constructed, so the
    // flag chooses between the two static captions.
    setWindowTitle(supervisor ? TfrmAutorizacaoSuper::Caption() : TfrmAutorizacaoVend::Caption());
    auto *barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    actAutorizar = barra->addAction(u"Autorizar"_s);
    actAutorizar->setShortcut(QKeySequence(u"Ctrl+A"_s));
    actAutorizar->setToolTip(supervisor ? u"Autorizar Supervisor"_s : u"Autorizar Vendedor"_s);
    actAjuda = barra->addAction(u"Ajuda"_s);
    actAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    actFechar = barra->addAction(u"Fechar"_s);
    actFechar->setShortcut(QKeySequence(u"Ctrl+F"_s));

    lckIdPda = new QComboBox(this);
    lckModelo = new QComboBox(this);
    lckIdPda->setMinimumWidth(90);
    lckModelo->setMinimumWidth(260);
    auto *linhaPda = new QHBoxLayout;
    linhaPda->addWidget(new QLabel(u"PDA"_s, this));
    linhaPda->addWidget(lckIdPda);
    linhaPda->addWidget(lckModelo, 1);
    mmoResultado = new QPlainTextEdit(this);
    mmoResultado->setReadOnly(true);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(barra);
    layout->addLayout(linhaPda);
    layout->addWidget(mmoResultado, 1);
    resize(620, 440);

    // Both lookups show the same handheld.
    connect(lckIdPda, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Without the blocker the change would be signalled back to the first combo box, and each
        // would go on answering the other.
        const QSignalBlocker b(lckModelo);
        lckModelo->setCurrentIndex(i);
    });
    connect(lckModelo, &QComboBox::currentIndexChanged, this, [this](int i) {
        const QSignalBlocker b(lckIdPda);
        lckIdPda->setCurrentIndex(i);
    });
    connect(actAutorizar, &QAction::triggered, this, &TfrmAutorizacaoPda::actAutorizarExecute);
    connect(actAjuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    connect(actFechar, &QAction::triggered, this, &QDialog::close);
    // Comes last because it fills both combo boxes and relies on supervisor_ being set.
    AbreListaPdas();
}

QString TfrmAutorizacaoVend::Caption()
{
    return u":: Autorização de Vendedor ::"_s;
}

QString TfrmAutorizacaoSuper::Caption()
{
    return u":: Autorização de Supervisor ::"_s;
}

void TfrmAutorizacaoPda::AbreListaPdas()
{
    // Both lists are emptied and refilled together; filling just one would break the match of
    // their indexes.
    lckIdPda->clear();
    lckModelo->clear();
    // Nothing chosen: every handheld.
    lckIdPda->addItem(QString());
    // The first item added to an empty combo box becomes the current one, so after loading both
    // stand on this blank entry.
    lckModelo->addItem(QString());
    // The supervisor window narrows the same query with one more condition; the seller window does
    // not exclude supervisors' handhelds.
    QSqlQuery q = db::TRyApplicationContext::ADOConnection().exec(
        u"SELECT ID_PDA, MODELO FROM PDAS_PDA WHERE COD_EMP = ? AND ATIVO = 'S'"
        " AND TIPO_SO IN ('W')"_s +
            (supervisor_ ? u" AND HAB_SUPERVISOR = 'S'"_s : QString()),
        {db::currentCompany()});
    QList<std::pair<QString, QString>> pdas;
    while (q.next())
        pdas.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    // By the id's number; an id that is no number after the others (a cast would fail).
    std::stable_sort(pdas.begin(), pdas.end(), [](const auto &a, const auto &b) {
        bool okA = false, okB = false;
        const qlonglong na = a.first.toLongLong(&okA), nb = b.first.toLongLong(&okB);
        // Ids "10", "A1" and "2" come out as "2", "10", "A1"; compared as text, "10" would stand
        // before "2". Ids of equal number, such as "7" and "07", keep the order of the query.
        if (okA != okB)
            return okA;
        return okA ? na < nb : a.first < b.first;
    });
    for (const auto &[id, modelo] : pdas) {
        lckIdPda->addItem(id);
        lckModelo->addItem(modelo);
    }
}

QString TfrmAutorizacaoPda::idPdaEscolhido() const
{
    // The blank first entry gives an empty text, which the run takes as every handheld.
    return lckIdPda->currentText().trimmed();
}

void TfrmAutorizacaoPda::escolhePda(const QString &idPda)
{
    // findText gives -1 for an id that is not listed, and max turns that into 0, the blank entry.
    // A caller passing an unknown id therefore ends up with all handhelds chosen, not with the
    // earlier choice. The signal of lckIdPda moves the model along.
    lckIdPda->setCurrentIndex(std::max(0, lckIdPda->findText(idPda.trimmed())));
}

void TfrmAutorizacaoPda::actAutorizarExecute()
{
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    ResultadoAutorizacao r;
    try {
        const OpcoesAutorizacao o{.empresa = db::currentCompany(),
                                  .codUsuario = usuario.userCode,
                                  .idPda = idPdaEscolhido()};
        // Both functions take the same options and give the same result type, so everything below
        // serves both windows.
        r = supervisor_ ? AutorizaPdasSupervisor(db, o) : AutorizaPdasVendedor(db, o);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        // Leaves the memo as it was; it is replaced only after a run that gets through.
        return;
    }
    if (r.semIdAutenticacao) {
        MensagemSistema(u"ID de autenticação inexistente. Verifique no cadastro de configurações"
                        " de PDA!"_s,
                        u"E"_s);
        if (ConfirmacaoSistema(u"Deseja abrir o formulário de configurações?"_s)) {
            if (QWidget *w = CriaFormPorNome(u"TfrmPdasConfig"_s)) {
                w->setAttribute(Qt::WA_DeleteOnClose);
                w->setWindowModality(Qt::ApplicationModal);
                // A dialog is run to its end before going on, while another kind of widget is only
                // shown; in both cases closing it frees it.
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->exec();
                else
                    w->show();
            }
        }
        // Nothing was authorised, so the memo stays untouched and the user has to start the run
        // again after filling in the settings.
        return;
    }
    mmoResultado->setPlainText(r.memo.join(u'\n'));
    if (const QString fim = MensagemFinalAutorizacao(r); !fim.isEmpty())
        MensagemSistema(fim, u"I"_s);
}

} // namespace tarvo::salesforce
