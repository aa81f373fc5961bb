#include "invoicing/ui/frm_fechto_custo_medio.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/fechamento_custo_medio.h"
#include "invoicing/inventario_fiscal_report.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSqlQuery>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

TfrmFechtoCustoMedio::TfrmFechtoCustoMedio(db::Database &db, int company, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), company_(company)
{
    setObjectName(u"frmFechtoCustoMedio"_s);
    setWindowTitle(u":: Fechamento Custo Médio ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    actExecutar = new QAction(u"Executar"_s, this);
    actExecutar->setObjectName(u"actExecutar"_s);
    actExecutar->setShortcut(QKeySequence(u"Ctrl+E"_s));
    tlbButton->insertAction(tlbButton->actions().value(0), actExecutar);
    actFechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    connect(actExecutar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actExecutarExecute(); }); });

    dblckFilial = new QComboBox(body());
    dblckFilial->setObjectName(u"dblckFilial"_s);
    edtMes = new QLineEdit(body());
    edtMes->setObjectName(u"edtMes"_s);
    edtMes->setMaxLength(2);
    edtMes->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,2}"_s), edtMes));
    edtAno = new QLineEdit(body());
    edtAno->setObjectName(u"edtAno"_s);
    edtAno->setMaxLength(4);
    // Digits only: letters cannot be typed in the year.
    edtAno->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,4}"_s), edtAno));
    btnSemConta = new QPushButton(u"Exibir produtos sem Conta Contábil de Inventário"_s, body());
    btnSemConta->setObjectName(u"btnSemConta"_s);
    ProgressBar1 = new QProgressBar(body());
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setValue(0);
    auto *nota = new QLabel(u"Importante: apenas produtos vinculados \na uma Conta Contábil de "
                            "Inventário \nterão seu custo médio processado."_s,
                            body());
    nota->setObjectName(u"lblImportante"_s);

    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(u"Filial"_s, body()), 0, 0);
    grade->addWidget(dblckFilial, 0, 1, 1, 3);
    grade->addWidget(new QLabel(u"Mês"_s, body()), 1, 0);
    grade->addWidget(edtMes, 1, 1);
    grade->addWidget(new QLabel(u"Ano"_s, body()), 1, 2);
    grade->addWidget(edtAno, 1, 3);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(grade);
    layout->addWidget(nota);
    layout->addWidget(btnSemConta);
    layout->addWidget(ProgressBar1);
    layout->addStretch();
    connect(btnSemConta, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnSemContaClick(); }); });
}

void TfrmFechtoCustoMedio::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (event->spontaneous())
        return;
    concluido_ = false;
    ui::guarded([this] {
        dblckFilial->clear();
        QSqlQuery q = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                               " ORDER BY COD_DIV"_s,
                               {company_});
        while (q.next())
            dblckFilial->addItem(u"%1-%2"_s.arg(q.value(0).toInt(), 3, 10, QChar(u'0'))
                                     .arg(q.value(1).toString()),
                                 q.value(0).toInt());
        const int first = dblckFilial->findData(1);
        dblckFilial->setCurrentIndex(first >= 0 ? first : (dblckFilial->count() > 0 ? 0 : -1));
    });
}

void TfrmFechtoCustoMedio::actExecutarExecute()
{
    concluido_ = false;
    const RecusaFechamento recusa = VerificaEntradaFechamento(
        dblckFilial->currentIndex() >= 0 && dblckFilial->currentData().isValid(), edtMes->text(),
        edtAno->text());
    if (!recusa.mensagem.isEmpty()) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        if (QWidget *w = findChild<QWidget *>(recusa.campo))
            w->setFocus();
        return;
    }
    const ResultadoFechamentoCustoMedio r = FechaCustoMedioFiscal(
        db_, company_, dblckFilial->currentData().toInt(), edtMes->text().toInt(),
        edtAno->text().toInt(), db::currentNickname());
    stbPainel0->clear();
    if (r.desfecho.cancelado())
        return;
    if (!r.mensagem.isEmpty())
        MensagemSistema(r.mensagem, r.informacao ? u"I"_s : u"E"_s);
    concluido_ = r.desfecho.concluido() && r.produtos > 0;
    ProgressBar1->setValue(0);
}

void TfrmFechtoCustoMedio::btnSemContaClick()
{
    const db::RowSet rows = ProdutosSemContaInventario(db_, company_);
    if (rows.isEmpty()) {
        MensagemSistema(u"Não há produtos sem Conta Contábil de Inventário vinculada!"_s, u"I"_s);
        return;
    }
    report::ShowPreview(ImprimeProdutosSemContaInventario(rows, db::currentNickname(),
                                                          QDateTime::currentDateTime()),
                        windowTitle(), this);
}

} // namespace tarvo::invoicing
