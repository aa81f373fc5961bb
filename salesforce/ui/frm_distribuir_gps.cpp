#include "salesforce/ui/frm_distribuir_gps.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "salesforce/distribution/distribuicao_gps.h"

#include <QAction>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

TfrmDistribuirGPS::TfrmDistribuirGPS(QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    auto *barra = new QToolBar(this);
    actDistribuir = barra->addAction(u"Distribuir"_s);
    actDistribuir->setToolTip(u"Distribui as informações para o PDA referentes ao GPS"_s);
    actAjuda = barra->addAction(u"Ajuda"_s);
    actAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    actFechar = barra->addAction(u"Fechar"_s);
    actFechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    auto *grupo = new QGroupBox(u"Status Distribuição GPS"_s, this);
    mmoStatus = new QPlainTextEdit(grupo);
    mmoStatus->setReadOnly(true);
    auto *layoutGrupo = new QVBoxLayout(grupo);
    layoutGrupo->addWidget(mmoStatus);
    pgbDistribuicao = new QProgressBar(this);
    pgbDistribuicao->setValue(0);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(barra);
    layout->addWidget(grupo, 1);
    layout->addWidget(pgbDistribuicao);
    resize(560, 420);
    connect(actDistribuir, &QAction::triggered, this, &TfrmDistribuirGPS::actDistribuirExecute);
    connect(actAjuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    connect(actFechar, &QAction::triggered, this, &QDialog::close);
}

QString TfrmDistribuirGPS::Caption()
{
    return u":: Distribuir ::"_s;
}

void TfrmDistribuirGPS::actDistribuirExecute()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    ResultadoDistribuicaoGps r;
    try {
        r = DistribuiConfigGps(db::TRyApplicationContext::ADOConnection(), db::currentCompany(),
                               usuario.userCode);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        return;
    }
    mmoStatus->setPlainText(r.log.join(u'\n'));
    maximoProgresso = r.progressoMaximo;
    pgbDistribuicao->setMaximum(std::max(1, r.progressoMaximo));
    pgbDistribuicao->setValue(0);
    if (r.semIdAutenticacao) {
        MensagemSistema(u"ID de autenticação inexistente. Verifique no cadastro de configurações"
                        " de PDA!"_s,
                        u"E"_s);
        if (ConfirmacaoSistema(u"Deseja abrir o formulário de configurações?"_s)) {
            if (QWidget *w = CriaFormPorNome(u"TfrmParametrosGerais"_s)) {
                w->setAttribute(Qt::WA_DeleteOnClose);
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->exec();
                else
                    w->show();
            }
        }
        return;
    }
    if (!r.mensagemErro.isEmpty())
        MensagemSistema(r.mensagemErro, u"I"_s);
}

} // namespace tarvo::salesforce
