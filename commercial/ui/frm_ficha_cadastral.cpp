#include "commercial/ui/frm_ficha_cadastral.h"

#include "commercial/ficha_cadastral.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_temp_actions.h"
#include "sales/ui/f_con_cliente.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

bool semCliente(const QString &codigo)
{
    const QString c = codigo.trimmed();
    return c.isEmpty() || c == QLatin1String("0");
}

} // namespace

TfrmFichaCadastral::TfrmFichaCadastral(QWidget *parent)
    : TfrmFichaCadastral(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmFichaCadastral::TfrmFichaCadastral(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(text("TfrmFichaCadastral"));
    setWindowTitle(Caption());
    actImprimir = criaAcaoTemplate(this, text("actImprimir"), text("Imprimir"), {},
                                   QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(actImprimir, &QAction::triggered, this, [this] { actImprimirExecute(); });

    // The controls keep their own width at the top left.
    auto *painel = new QWidget(body());
    painel->setMaximumWidth(600);
    auto *corpo = new QVBoxLayout(body());
    corpo->addWidget(painel, 0, Qt::AlignLeft);
    corpo->addStretch(1);
    auto *layout = new QVBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *seleciona = new QGroupBox(text("Selecionar Clientes"), painel);
    seleciona->setObjectName(text("wwrdgSeleciona"));
    auto *selLayout = new QHBoxLayout(seleciona);
    rdbSim = new QRadioButton(text("Sim"), seleciona);
    rdbSim->setObjectName(text("rdbSim"));
    rdbNao = new QRadioButton(text("Não"), seleciona);
    rdbNao->setObjectName(text("rdbNao"));
    rdbNao->setChecked(true);
    selLayout->addWidget(rdbSim);
    selLayout->addWidget(rdbNao);
    selLayout->addStretch(1);
    layout->addWidget(seleciona);

    auto *cliente = new QHBoxLayout;
    cliente->addWidget(new QLabel(text("Cliente:"), painel));
    edtCodCliente = new QLineEdit(painel);
    edtCodCliente->setObjectName(text("edtCodCliente"));
    edtCodCliente->setMaximumWidth(90);
    edtCodCliente->setValidator(
        new QRegularExpressionValidator(QRegularExpression(text("\\d*")), edtCodCliente));
    lblNomeCliente = new QLabel(painel);
    lblNomeCliente->setObjectName(text("lblNomeCliente"));
    lblNomeCliente->setFrameShape(QFrame::StyledPanel);
    lblNomeCliente->setMinimumWidth(320);
    cliente->addWidget(edtCodCliente);
    cliente->addWidget(lblNomeCliente, 1);
    layout->addLayout(cliente);

    btnImprimir = new QPushButton(text("Imprimir"), painel);
    btnImprimir->setObjectName(text("btnImprimir"));
    connect(btnImprimir, &QPushButton::clicked, actImprimir, &QAction::trigger);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnImprimir);
    botoes->addStretch(1);
    layout->addLayout(botoes);

    // Nothing chosen at the start: the code and name empty and disabled.
    edtCodCliente->clear();
    edtCodCliente->setEnabled(false);
    lblNomeCliente->setEnabled(false);
    connect(rdbSim, &QRadioButton::toggled, this, [this] { wwrdgSelecionaClick(); });
    connect(edtCodCliente, &QLineEdit::editingFinished, this, [this] { edtCodClienteExit(); });
}

TfrmFichaCadastral::~TfrmFichaCadastral()
{
    // Losing the focus while the window goes away is no exit from the code.
    edtCodCliente->disconnect(this);
}

QString TfrmFichaCadastral::Caption()
{
    return text(" :: Ficha Cadastral :: ");
}

void TfrmFichaCadastral::wwrdgSelecionaClick()
{
    const bool sim = rdbSim->isChecked();
    edtCodCliente->setEnabled(sim);
    lblNomeCliente->setEnabled(sim);
    if (sim)
        edtCodCliente->setFocus();
}

bool TfrmFichaCadastral::carrega(int codigo)
{
    const auto dados = DadosFichaCadastral(db_, db::currentCompany(), codigo);
    if (!dados) {
        dados_.clear();
        lblNomeCliente->clear();
        MensagemSistema(text("Código de cliente não encontrado!"), text("I"));
        edtCodCliente->setFocus();
        return false;
    }
    dados_ = *dados;
    lblNomeCliente->setText(dados_.value(text("NOME_FANTASIA")).toString());
    return true;
}

void TfrmFichaCadastral::edtCodClienteExit()
{
    try {
        if (!semCliente(edtCodCliente->text())) {
            carrega(edtCodCliente->text().trimmed().toInt());
            return;
        }
        sales::TF_conCliente consulta(db_, this);
        if (consulta.exec() == QDialog::Accepted && consulta.CodCli() > 0) {
            edtCodCliente->setText(QString::number(consulta.CodCli()));
            carrega(consulta.CodCli());
        }
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
    }
}

void TfrmFichaCadastral::actImprimirExecute()
{
    try {
        if (rdbNao->isChecked()) {
            report::ShowPreview(
                MontaFichaCadastral(DadosFichaCadastralEmBranco(db_, db::currentCompany()), true),
                Caption().trimmed(), this);
            return;
        }
        if (semCliente(edtCodCliente->text())) {
            MensagemSistema(text("Favor selecionar um cliente"), text("I"));
            edtCodCliente->setFocus();
            return;
        }
        if (!carrega(edtCodCliente->text().trimmed().toInt()))
            return;
        report::ShowPreview(MontaFichaCadastral(dados_, false), Caption().trimmed(), this);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
    }
}

} // namespace tarvo::commercial
