#include "nfe/ui/frm_inutilizar_nfe_sefaz.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "nfe/inutilizacao_nfe.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/nfe_step_widgets.h"
#include "nfe/ui/nfe_wizard_host.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace {

// Upper case as typed.
class JustificativaInutilizacao : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QString t = event->text();
        if (!t.isEmpty() && t.at(0).isPrint() && t.toUpper() != t) {
            QKeyEvent upper(event->type(), event->key(), event->modifiers(), t.toUpper());
            QLineEdit::keyPressEvent(&upper);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

QLineEdit *edicao(QWidget *parent, const char *nome, int tamanho, const QString &digitos = {})
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    if (!digitos.isEmpty())
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(digitos), e));
    return e;
}

QString campo(const db::Dataset &d, const char *column)
{
    if (!d.Active() || d.IsEmpty())
        return QString();
    const db::Field *f = d.FindField(QLatin1String(column));
    return f ? f->AsString() : QString();
}

} // namespace

QString TfrmInutilizarNFe_SEFAZ::Caption()
{
    return QStringLiteral(":: Inutilizar NFe ::");
}

TfrmInutilizarNFe_SEFAZ::TfrmInutilizarNFe_SEFAZ(TdmNFe &dm, StatusSefaz &status,
                                                 QWidget *parent)
    : TfrmEtapaNFe(dm, status, parent)
{
    setObjectName(QStringLiteral("TfrmInutilizarNFe_SEFAZ"));
    setWindowTitle(Caption());
    actInutilizar = new QAction(QStringLiteral("&Inutilizar"), this);
    actInutilizar->setObjectName(QStringLiteral("actInutilizar"));
    actInutilizar->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    addAction(actInutilizar);
    connect(actInutilizar, &QAction::triggered, this, [this] { actInutilizarExecute(); });
    actSalvar->setEnabled(true);
    actSalvar->setText(QStringLiteral("&Salvar"));
    connect(actSalvar, &QAction::triggered, this, [this] { actSalvarExecute(); });

    auto *layout = new QVBoxLayout(body());
    QGridLayout *filtro = criaListasEmpresaFilial();
    dblckEmpresa->setEnabled(false);
    layout->addLayout(filtro);
    connect(dblckFilial, &QComboBox::activated, this, [this] { dblckFilialClick(); });

    auto *gbDados = new QGroupBox(QStringLiteral("Dados da Inutilização"), body());
    gbDados->setObjectName(QStringLiteral("gbDados"));
    auto *g = new QGridLayout(gbDados);
    dbeCNPJ = edicao(gbDados, "dbeCNPJ", 14);
    dbeCNPJ->setReadOnly(true);
    dbeCertificado = edicao(gbDados, "dbeCertificado", 400);
    dbeCertificado->setReadOnly(true);
    edtModelo = edicao(gbDados, "edtModelo", 2);
    edtModelo->setText(QStringLiteral("55"));
    edtModelo->setReadOnly(true);
    edtSerie = edicao(gbDados, "edtSerie", 3);
    edtSerie->setReadOnly(true);
    edtAno = edicao(gbDados, "edtAno", 2, QStringLiteral("[0-9]{0,2}"));
    edtNFInicial = edicao(gbDados, "edtNFInicial", 9, QStringLiteral("[0-9]{0,9}"));
    edtNFFinal = edicao(gbDados, "edtNFFinal", 9, QStringLiteral("[0-9]{0,9}"));
    edtJustific = new JustificativaInutilizacao(gbDados);
    edtJustific->setObjectName(QStringLiteral("edtJustific"));
    edtJustific->setMaxLength(255);
    // Each key typed in the first number copies it into the last.
    connect(edtNFInicial, &QLineEdit::textEdited, edtNFFinal, &QLineEdit::setText);

    g->addWidget(new QLabel(QStringLiteral("CNPJ :"), gbDados), 0, 0);
    g->addWidget(dbeCNPJ, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Titular do Certificado:"), gbDados), 0, 2);
    g->addWidget(dbeCertificado, 0, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Modelo"), gbDados), 1, 0);
    g->addWidget(edtModelo, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Série"), gbDados), 1, 2);
    g->addWidget(edtSerie, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Ano"), gbDados), 1, 4);
    g->addWidget(edtAno, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Número Inicial"), gbDados), 2, 0);
    g->addWidget(edtNFInicial, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Número Final"), gbDados), 2, 2);
    g->addWidget(edtNFFinal, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Justificativa"), gbDados), 3, 0);
    g->addWidget(edtJustific, 3, 1, 1, 5);
    g->setColumnStretch(3, 1);
    layout->addWidget(gbDados);

    auto *gbLog = new QGroupBox(QStringLiteral("Resposta do Web Service "), body());
    auto *ll = new QVBoxLayout(gbLog);
    memoInut = CriaLogEtapa(gbLog, QStringLiteral("memoInut"), actSalvar);
    ll->addWidget(memoInut);
    layout->addWidget(gbLog, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BotaoDaAcao(actInutilizar, body(), "btnInutilizar"));
    layout->addLayout(botoes);
}

TfrmInutilizarNFe_SEFAZ::~TfrmInutilizarNFe_SEFAZ() = default;

void TfrmInutilizarNFe_SEFAZ::FormShow()
{
    preencheListas(AbreStatusEFiliais(dm_));
    edtAno->setText(QDate::currentDate().toString(QStringLiteral("yy")));
    dblckFilialClick();
    edtNFInicial->setFocus();
}

void TfrmInutilizarNFe_SEFAZ::dblckFilialClick()
{
    const int filial = filialSelecionada();
    CarregaParametrosNFe(dm_, filial);
    dbeCertificado->setText(campo(dm_.adodts_NFEParametros, "PATH_CERTIFICADO_DIGITAL"));
    db::Database &db = dm_.adoconn();
    const int empresa = db::currentCompany();
    dbeCNPJ->setText(db.scalar(QStringLiteral("SELECT CNPJ FROM TDIVISAO WHERE COD_EMP = ? AND "
                                              "COD_DIV = ?"),
                               {empresa, filial})
                         .toString()
                         .trimmed());
    edtSerie->setText(CarregaSerie(db, empresa, filial));
}

void TfrmInutilizarNFe_SEFAZ::AdicionaLinha(const QString &texto, Qt::GlobalColor cor)
{
    AdicionaLinhaLog(memoInut, texto, cor);
}

void TfrmInutilizarNFe_SEFAZ::actInutilizarExecute()
{
    EntradaInutilizacaoNFe e;
    const int filial = filialSelecionada();
    e.filial = filial > 0 ? QString::number(filial) : QString();
    e.nomeFilial = dblckFilial->currentText();
    e.cnpj = dbeCNPJ->text();
    e.certificado = dbeCertificado->text();
    e.ano = edtAno->text();
    e.serie = edtSerie->text();
    e.numeroInicial = edtNFInicial->text();
    e.numeroFinal = edtNFFinal->text();
    e.justificativa = edtJustific->text();
    ResultadoInutilizacao r;
    setCursor(Qt::WaitCursor);
    try {
        r = ExecutaInutilizacaoNFe(dm_, *this, e);
    } catch (const std::exception &ex) {
        MensagemSistema(errorMessage(ex), QStringLiteral("E"));
    }
    unsetCursor();
    switch (r.foco) {
    case FocoInutilizacao::Filial: dblckFilial->setFocus(); break;
    case FocoInutilizacao::Ano: edtAno->setFocus(); break;
    case FocoInutilizacao::Serie: edtSerie->setFocus(); break;
    case FocoInutilizacao::NumeroInicial: edtNFInicial->setFocus(); break;
    case FocoInutilizacao::NumeroFinal: edtNFFinal->setFocus(); break;
    case FocoInutilizacao::Justificativa: edtJustific->setFocus(); break;
    case FocoInutilizacao::Nenhum: break;
    }
    // A timer, not a blocking wait: the window stays painted and may close meanwhile.
    if (r.concedida && assistentesNFe().InutilizacaoAberta()) {
        QPointer<TfrmInutilizarNFe_SEFAZ> eu(this);
        QTimer::singleShot(esperaAssistenteMs, this, [eu] {
            if (eu && assistentesNFe().InutilizacaoAberta())
                assistentesNFe().MostraInutilizacaoERP();
        });
    }
}

void TfrmInutilizarNFe_SEFAZ::actSalvarExecute()
{
    SalvaLogComo(this, memoInut);
}

} // namespace tarvo::nfe
