#include "receipt/ui/frm_altera_fornec_lanc_nproc.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "stock/ui/f_cons_forn.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QSqlQuery>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::receipt {

TfrmAlteraFornecLancNProc::TfrmAlteraFornecLancNProc(db::Database &db, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmAlteraFornecLancNProc"));
    setWindowTitle(Caption());
    setModal(true);
    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tlbPrincipal"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto acao = [this](const char *nome, const QString &texto) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    actSalvar = acao("actSalvar", QStringLiteral("Salvar"));
    actLocalizar = acao("actLocalizar", QStringLiteral("Localizar"));
    actFechar = acao("actFechar", QStringLiteral("Fechar"));
    barra->addAction(actSalvar);
    barra->addAction(actLocalizar);
    tlbFechar = new QToolButton(this);
    tlbFechar->setObjectName(QStringLiteral("tlbFechar"));
    tlbFechar->setDefaultAction(actFechar);
    tlbFechar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barra->addWidget(tlbFechar);

    edtCodForn = new QLineEdit(this);
    edtCodForn->setObjectName(QStringLiteral("edtCodForn"));
    edtFornecedor = new QLineEdit(this);
    edtFornecedor->setObjectName(QStringLiteral("edtFornecedor"));
    edtRSocial = new QLineEdit(this);
    edtRSocial->setObjectName(QStringLiteral("edtRSocial"));
    edtRSocial->setReadOnly(true);
    dtpData = new QDateEdit(QDate::currentDate(), this);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    dtpData->setCalendarPopup(true);

    auto *form = new QFormLayout;
    auto *fornecedor = new QHBoxLayout;
    fornecedor->addWidget(edtCodForn, 1);
    fornecedor->addWidget(edtFornecedor, 3);
    form->addRow(QStringLiteral("Fornecedor:"), fornecedor);
    form->addRow(QStringLiteral("Razão Social:"), edtRSocial);
    form->addRow(QStringLiteral("Data de Recebimento:"), dtpData);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(barra);
    layout->addLayout(form);

    connect(actSalvar, &QAction::triggered, this, &TfrmAlteraFornecLancNProc::actSalvarExecute);
    connect(actLocalizar, &QAction::triggered, this, [this] { LocalizaFornecedor(true); });
    connect(actFechar, &QAction::triggered, this, &QDialog::reject);
    connect(edtCodForn, &QLineEdit::editingFinished, this, [this] { LocalizaFornecedor(false); });
}

TfrmAlteraFornecLancNProc::~TfrmAlteraFornecLancNProc()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QString TfrmAlteraFornecLancNProc::Caption()
{
    return QStringLiteral(" :: Alteração do Destinatário :: ");
}

void TfrmAlteraFornecLancNProc::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && DataLanc.isValid())
        dtpData->setDate(DataLanc);
}

void TfrmAlteraFornecLancNProc::LocalizaFornecedor(bool consulta)
{
    const QString codigo = edtCodForn->text().trimmed();
    if (codigo == QLatin1String("0")) {
        edtCodForn->setFocus();
        return;
    }
    if (codigo.isEmpty()) {
        if (!consulta)
            return;
        db::Dataset fornecedores(db_);
        fornecedores.setSql(QStringLiteral("SELECT COD_FORN, FANTASIA, RAZAO_SOCIAL FROM"
                                           " TFORNECEDOR WHERE COD_EMP = ? ORDER BY FANTASIA"));
        fornecedores.setParams({EmpresaLanc});
        stock::TF_consForn lookup(fornecedores, this);
        lookup.exec();
        if (fornecedores.Active() && !fornecedores.IsEmpty()) {
            edtCodForn->setText(fornecedores.FieldByName(QStringLiteral("COD_FORN")).AsString());
            edtFornecedor->setText(fornecedores.FieldByName(QStringLiteral("FANTASIA")).AsString());
            edtRSocial->setText(fornecedores.FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString());
        }
        return;
    }
    const std::optional<app::NomesCadastro> nomes =
        app::NomesFornecedor(db_, EmpresaLanc, codigo.toInt());
    if (!nomes) {
        edtFornecedor->clear();
        edtRSocial->clear();
        MensagemSistema(QStringLiteral("Fornecedor não cadastrado!"), QStringLiteral("I"));
        edtCodForn->setFocus();
        return;
    }
    edtFornecedor->setText(nomes->fantasia.trimmed());
    edtRSocial->setText(nomes->razaoSocial.trimmed());
}

void TfrmAlteraFornecLancNProc::actSalvarExecute()
{
    AlteracaoLancamento a;
    a.data = dtpData->date();
    if (!edtCodForn->text().trimmed().isEmpty() && !edtFornecedor->text().trimmed().isEmpty())
        a.codForn = edtCodForn->text().trimmed().toInt();
    alteracao_ = a;
    accept();
}

std::optional<AlteracaoLancamento> PerguntaAlteracaoLancamento(db::Database &db, QWidget *parent,
                                                               const LancamentoNaoProcessado &l)
{
    if (!ConfirmacaoSistema(QStringLiteral("Deseja alterar as características (Fornecedor e Data "
                                           "de Recebimento) do documento nº ") +
                                QString::number(l.DOC) + QStringLiteral(" ?"),
                            QStringLiteral("N")))
        return std::nullopt;
    TfrmAlteraFornecLancNProc janela(db, parent);
    janela.EmpresaLanc = l.COD_EMP;
    janela.LancAlterado = l.LANC;
    janela.DocLanc = l.DOC;
    janela.DataLanc = l.DATA;
    janela.exec();
    return janela.alteracao();
}

} // namespace tarvo::receipt
