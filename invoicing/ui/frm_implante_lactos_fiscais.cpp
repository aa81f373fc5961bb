#include "invoicing/ui/frm_implante_lactos_fiscais.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/livro_saida.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <memory>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

TfrmImplanteLactosFiscais::TfrmImplanteLactosFiscais(db::Database &db, int company,
                                                     QWidget *parent)
    : QWidget(parent), db_(db), company_(company)
{
    setObjectName(u"frmImplanteLactosFiscais"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(u"Tipo de Implantação"_s, this);
    grupo->setObjectName(u"rdgTipo"_s);
    auto *opcoes = new QVBoxLayout(grupo);
    rdbEntradas = new QRadioButton(u"Entradas"_s, grupo);
    rdbSaidas = new QRadioButton(u"Saídas"_s, grupo);
    rdbAmbos = new QRadioButton(u"Ambos"_s, grupo);
    rdbEntradas->setObjectName(u"rdbEntradas"_s);
    rdbSaidas->setObjectName(u"rdbSaidas"_s);
    rdbAmbos->setObjectName(u"rdbAmbos"_s);
    rdbAmbos->setChecked(true);
    for (QRadioButton *b : {rdbEntradas, rdbSaidas, rdbAmbos})
        opcoes->addWidget(b);
    layout->addWidget(grupo);
    auto *botoes = new QHBoxLayout;
    btnImplantar = new QPushButton(u"Implantar"_s, this);
    btnImplantar->setObjectName(u"btnImplantar"_s);
    btnImplantar->setShortcut(QKeySequence(u"Ctrl+I"_s));
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    botoes->addStretch(1);
    botoes->addWidget(btnImplantar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    stbPrincipal = new QLabel(this);
    stbPrincipal->setObjectName(u"stbPrincipal"_s);
    layout->addWidget(stbPrincipal);
    connect(btnImplantar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actImplantarExecute(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    job_ = new QFutureWatcher<QString>(this);
    connect(job_, &QFutureWatcher<QString>::finished, this, [this] { concluido(); });
}

TfrmImplanteLactosFiscais::~TfrmImplanteLactosFiscais()
{
    // A run still going finishes before the window goes.
    job_->waitForFinished();
}

QString TfrmImplanteLactosFiscais::Caption()
{
    return u":: Implante Lactos Fiscais Inicial ::"_s;
}

bool TfrmImplanteLactosFiscais::emExecucao() const
{
    return job_->isRunning();
}

void TfrmImplanteLactosFiscais::actImplantarExecute()
{
    if (emExecucao())
        return;
    stbPrincipal->setText(u"Atualizando..."_s);
    btnImplantar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const db::ConnectionSettings settings = db_.settings();
    const int empresa = company_;
    const bool entradas = !rdbSaidas->isChecked();
    const bool saidas = !rdbEntradas->isChecked();
    job_->setFuture(QtConcurrent::run([settings, empresa, entradas, saidas]() -> QString {
        try {
            const std::unique_ptr<db::Database> db =
                db::Database::open(settings, u"implante_livros"_s);
            if (entradas)
                SP_ERP_ATUALIZA_LIVRO_ENTRADA_TOTAL(*db, empresa);
            if (saidas)
                SP_ERP_ATUALIZA_LIVRO_SAIDA_TOTAL(*db, empresa);
            return QString();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
    }));
}

void TfrmImplanteLactosFiscais::concluido()
{
    QApplication::restoreOverrideCursor();
    btnImplantar->setEnabled(true);
    const QString falha = job_->result();
    if (!falha.isEmpty()) {
        // The status keeps "Atualizando...": a rebuild that ran before the failure stays done.
        MensagemSistema(falha, u"E"_s);
        return;
    }
    stbPrincipal->setText(u"Atualização concluída!"_s);
}

} // namespace tarvo::invoicing
