#include "taxbooks/ui/frm_processar_ricms.h"

#include "framework/app/job_runner.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

QString TfrmProcessarRICMS::Caption()
{
    return u":: Processar Movimento ::"_s;
}

TfrmProcessarRICMS::TfrmProcessarRICMS(QWidget *parent)
    : TfrmProcessarRICMS(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmProcessarRICMS::TfrmProcessarRICMS(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmProcessarRICMS"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *campos = new QGridLayout;
    dblckFilial = new QComboBox(this);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setMinimumWidth(240);
    dblckUF = new QComboBox(this);
    dblckUF->setObjectName(u"dblckUF"_s);
    // Digits only: letters typed into the month or the year never appear.
    const auto edita = [this](const QString &nome, int tamanho) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setMaxLength(tamanho);
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"\\d{0,%1}"_s.arg(tamanho)), e));
        e->setMaximumWidth(70);
        return e;
    };
    edtMes = edita(u"edtMes"_s, 2);
    edtAno = edita(u"edtAno"_s, 4);
    campos->addWidget(new QLabel(u"Filial"_s, this), 0, 0);
    campos->addWidget(dblckFilial, 1, 0);
    campos->addWidget(new QLabel(u"UF"_s, this), 0, 1);
    campos->addWidget(dblckUF, 1, 1);
    campos->addWidget(new QLabel(u"Mês"_s, this), 0, 2);
    campos->addWidget(edtMes, 1, 2);
    campos->addWidget(new QLabel(u"Ano"_s, this), 0, 3);
    campos->addWidget(edtAno, 1, 3);
    campos->setColumnStretch(4, 1);
    layout->addLayout(campos);
    layout->addStretch(1);
    auto *botoes = new QHBoxLayout;
    btnProcessar = new QPushButton(u"Processar"_s, this);
    btnProcessar->setObjectName(u"btnProcessar"_s);
    btnProcessar->setShortcut(QKeySequence(u"Ctrl+P"_s));
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(u"lblStatus"_s);
    botoes->addWidget(lblStatus, 1);
    botoes->addWidget(btnProcessar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    setTabOrder(dblckFilial, dblckUF);
    setTabOrder(dblckUF, edtMes);
    setTabOrder(edtMes, edtAno);
    connect(btnProcessar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actProcessarExecute(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmProcessarRICMS::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

void TfrmProcessarRICMS::FormShow()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), u.userCode), false,
                         dblckFilial);
    PreencheComboEstados(db_, false, dblckUF);
    dblckFilial->setCurrentIndex(-1);
    dblckUF->setCurrentIndex(-1);
    dblckFilial->setFocus();
}

MovimentoRicms TfrmProcessarRICMS::movimento() const
{
    MovimentoRicms m;
    m.empresa = db::currentCompany();
    m.filial = dblckFilial->currentIndex() < 0
                   ? 0
                   : dblckFilial->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
    m.uf = dblckUF->currentIndex() < 0
               ? QString()
               : dblckUF->currentText().section(QLatin1Char('-'), 0, 0).trimmed();
    m.mes = edtMes->text();
    m.ano = edtAno->text();
    return m;
}

void TfrmProcessarRICMS::actProcessarExecute()
{
    const MovimentoRicms m = movimento();
    if (const auto recusa = ValidaCamposRicms(m)) {
        MensagemSistema(recusa->mensagem, u"I"_s);
        QWidget *campo = recusa->campo == u"Filial"_s ? static_cast<QWidget *>(dblckFilial)
                         : recusa->campo == u"UF"_s   ? static_cast<QWidget *>(dblckUF)
                         : recusa->campo == u"Mes"_s  ? static_cast<QWidget *>(edtMes)
                                                      : static_cast<QWidget *>(edtAno);
        campo->setFocus();
        return;
    }
    const bool existe = MovimentoRicmsExistente(db_, m);
    if (existe && !ConfirmacaoSistema(u"Já existe movimento para este Mês/Ano e a UF. Deseja "
                                      u"removê-lo e gerar uma nova movimentação?"_s,
                                      u"N"_s))
        return;
    lblStatus->setText(u"Aguarde, processando..."_s);
    lblStatus->repaint();
    const jobs::JobOutcome fim = jobs::runJob(JobProcessaMovimentoRicms(db_, m, existe));
    lblStatus->clear();
    lblStatus->repaint();
    if (fim.falhou())
        MensagemSistema(fim.mensagem, u"E"_s);
    else if (fim.concluido())
        MensagemSistema(u"Movimento processado com sucesso!"_s, u"I"_s);
}

} // namespace tarvo::taxbooks
