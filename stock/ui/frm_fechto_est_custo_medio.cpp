/*
 * Runs the average-cost closing of one branch and month from a small form. Each show that the
 * window system did not cause refills the branch list and sets the date to the server's, so an
 * earlier choice is lost when the form is hidden and shown again. The button checks the branch,
 * then hands company, branch code and date to ProcessaCustoMedioEstoque between two repaints of
 * the status bar. The outcome, success or the exception's text, ends in a message.
 */
#include "stock/ui/frm_fechto_est_custo_medio.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "stock/average_cost_closing.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::stock {

// The item data is the code as an int, which findData(1) and btnProcessarClick rely on. The "00"
// is a fixed prefix, not padding to a width: code 1 reads "001-", code 12 reads "0012-".
void PreencheFiliaisCustoMedio(db::Database &db, QComboBox *combo)
{
    combo->clear();
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO"
                                         " WHERE COD_EMP = ? ORDER BY COD_DIV"),
                          {db::currentCompany()});
    while (q.next())
        combo->addItem(QStringLiteral("00") + q.value(0).toString() + QLatin1Char('-') +
                           q.value(1).toString(),
                       q.value(0).toInt());
    const int first = combo->findData(1);
    // An empty list ends at index -1, which btnProcessarClick refuses. Without branch 1 the lowest
    // code is taken, as the query sorts by COD_DIV.
    combo->setCurrentIndex(first >= 0 ? first : (combo->count() > 0 ? 0 : -1));
}

TfrmFechtoEstCustoMedio::TfrmFechtoEstCustoMedio(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("frmFechtoEstCustoMedio"));
    setWindowTitle(Caption());
    stbPainel1->setText(QStringLiteral("UF_frmFechtoEstCustoMedio"));

    dblckFilial = new QComboBox(body());
    dblckFilial->setObjectName(QStringLiteral("dblckFilial"));
    dtpMesAno = new QDateEdit(body());
    dtpMesAno->setObjectName(QStringLiteral("dtpMesAno"));
    dtpMesAno->setDisplayFormat(QStringLiteral("MM/yyyy"));
    btnProcessar = new QPushButton(QStringLiteral("Processar"), body());
    btnProcessar->setObjectName(QStringLiteral("btnProcessar"));
    connect(btnProcessar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnProcessarClick(); }); });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Filial"), dblckFilial);
    form->addRow(QStringLiteral("Período"), dtpMesAno);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);
    layout->addWidget(btnProcessar, 0, Qt::AlignRight);
}

TfrmFechtoEstCustoMedio::~TfrmFechtoEstCustoMedio() = default;

QString TfrmFechtoEstCustoMedio::Caption()
{
    return QStringLiteral(":: Fechamento Custo Médio ::");
}

void TfrmFechtoEstCustoMedio::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // The unit name, where the template puts the class name.
    stbPainel1->setText(QStringLiteral("UF_frmFechtoEstCustoMedio"));
    // A spontaneous show, such as restoring a minimised window, must not reset the branch and
    // month already chosen.
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TfrmFechtoEstCustoMedio::FormShow()
{
    PreencheFiliaisCustoMedio(db_, dblckFilial);
    // The edit displays month and year only, but its date keeps the server's day and is passed on
    // whole.
    dtpMesAno->setDate(db_.serverDateTime().date());
}

void TfrmFechtoEstCustoMedio::btnProcessarClick()
{
    if (dblckFilial->currentIndex() < 0 || !dblckFilial->currentData().isValid()) {
        MensagemSistema(QStringLiteral("Filial deve ser informada!"), QStringLiteral("I"));
        dblckFilial->setFocus();
        return;
    }
    stbPainel0->setText(QStringLiteral("Aguarde, realizando processamento....."));
    // repaint() draws at once; setText alone would wait for the event loop, which this handler is
    // holding up.
    stbPrincipal->repaint();
    QString failure;
    try {
        ProcessaCustoMedioEstoque(db_, db::currentCompany(), dblckFilial->currentData().toInt(),
                                  dtpMesAno->date());
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    stbPainel0->clear();
    stbPrincipal->repaint();
    // Null means that nothing was caught: fromUtf8 makes a non-null string even of an empty
    // message, so that case still counts as an error.
    if (failure.isNull())
        MensagemSistema(QStringLiteral("Finalizado processamento do custo médio!"),
                        QStringLiteral("I"));
    else
        MensagemSistema(QStringLiteral("Erro ao processar fechamento do custo médio! Msg Org: ") +
                            failure,
                        QStringLiteral("E"));
}

} // namespace tarvo::stock
