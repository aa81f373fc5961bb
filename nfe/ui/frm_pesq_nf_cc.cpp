#include "nfe/ui/frm_pesq_nf_cc.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/nfe_step_widgets.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace {

std::function<void(TfrmPesqNf_CC &)> &mostraModal()
{
    static std::function<void(TfrmPesqNf_CC &)> f;
    return f;
}

void info(const QString &texto)
{
    MensagemSistema(texto, QStringLiteral("I"));
}

} // namespace

QString TfrmPesqNf_CC::Caption()
{
    return QStringLiteral(":: Pesquisa Nota Fiscal ::");
}

void TfrmPesqNf_CC::setMostraModal(std::function<void(TfrmPesqNf_CC &)> mostra)
{
    mostraModal() = std::move(mostra);
}

TfrmPesqNf_CC::TfrmPesqNf_CC(TdmNFe &dm, QWidget *parent) : TfrmTempNewForm(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TfrmPesqNf_CC"));
    setWindowTitle(Caption());
    actLocalizar->setEnabled(true);
    actLocalizar->setText(QStringLiteral("Pesquisar"));
    connect(actLocalizar, &QAction::triggered, this, [this] { actLocalizarExecute(); });

    auto *layout = new QVBoxLayout(body());
    pgcPesquisa = new QTabWidget(body());
    pgcPesquisa->setObjectName(QStringLiteral("pgcPesquisa"));
    auto *porNota = new QWidget(pgcPesquisa);
    auto *fn = new QFormLayout(porNota);
    dbLckFilial = new QComboBox(porNota);
    dbLckFilial->setObjectName(QStringLiteral("dbLckFilial"));
    connect(dbLckFilial, &QComboBox::activated, this, [this] { dbLckFilialExit(); });
    edtNF = new QLineEdit(porNota);
    edtNF->setObjectName(QStringLiteral("edtNF"));
    edtNF->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this));
    edtSerie = new QLineEdit(porNota);
    edtSerie->setObjectName(QStringLiteral("edtSerie"));
    edtSerie->setMaxLength(3);
    fn->addRow(QStringLiteral("Filial"), dbLckFilial);
    fn->addRow(QStringLiteral("NF"), edtNF);
    fn->addRow(QStringLiteral("Série"), edtSerie);
    pgcPesquisa->addTab(porNota, QStringLiteral("Nota Fiscal"));
    auto *porChave = new QWidget(pgcPesquisa);
    auto *fc = new QFormLayout(porChave);
    edtChave = new QLineEdit(porChave);
    edtChave->setObjectName(QStringLiteral("edtChave"));
    edtChave->setMaxLength(44);
    fc->addRow(QStringLiteral("Chave de Acesso"), edtChave);
    pgcPesquisa->addTab(porChave, QStringLiteral("Chave de Acesso"));
    layout->addWidget(pgcPesquisa);
    layout->addWidget(BotaoDaAcao(actLocalizar, body(), "btnLocalizar"));
    FormShow();
}

TfrmPesqNf_CC::~TfrmPesqNf_CC() = default;

void TfrmPesqNf_CC::executaModal()
{
    if (mostraModal()) {
        mostraModal()(*this);
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::Window);
    show();
    QEventLoop loop;
    QPointer<TfrmPesqNf_CC> vivo(this);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    connect(actFechar, &QAction::triggered, &loop, &QEventLoop::quit);
    connect(actLocalizar, &QAction::triggered, &loop, [this, &loop] {
        if (numero_ > 0)
            loop.quit();
    });
    loop.exec();
    if (vivo)
        hide();
}

void TfrmPesqNf_CC::FormShow()
{
    PreencheFiliaisNFe(dm_.adoconn(), db::currentCompany(), dbLckFilial);
    dbLckFilial->setCurrentIndex(dbLckFilial->findData(1));
    dbLckFilialExit();
    edtNF->setFocus();
}

QString TfrmPesqNf_CC::SeriePadraoFilial(db::Database &db, int empresa, int filial)
{
    const QVariant serie =
        db.scalar(QStringLiteral("SELECT SERIE FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"),
                  {empresa, filial});
    return serie.isNull() ? QStringLiteral("0") : serie.toString().trimmed();
}

void TfrmPesqNf_CC::dbLckFilialExit()
{
    edtSerie->setText(
        SeriePadraoFilial(dm_.adoconn(), db::currentCompany(), CodigoSelecionado(dbLckFilial)));
}

bool TfrmPesqNf_CC::ValidaPesquisa()
{
    const auto recusa = [this](const char *texto, QWidget *foco, int pagina) {
        info(QString::fromUtf8(texto));
        pgcPesquisa->setCurrentIndex(pagina);
        foco->setFocus();
        return false;
    };
    if (pgcPesquisa->currentIndex() == 0) {
        if (CodigoSelecionado(dbLckFilial) == 0)
            return recusa("Informe a filial!", dbLckFilial, 0);
        if (edtNF->text().trimmed().isEmpty())
            return recusa("Informe a nota fiscal!", edtNF, 0);
        if (edtSerie->text().trimmed().isEmpty())
            return recusa("Informe a série!", edtSerie, 0);
    } else if (edtChave->text().trimmed().isEmpty()) {
        return recusa("Informe a chave de acesso!", edtChave, 1);
    }
    return true;
}

void TfrmPesqNf_CC::actLocalizarExecute()
{
    numero_ = 0;
    textoAnterior_.clear();
    if (!ValidaPesquisa())
        return;
    db::Database &db = dm_.adoconn();
    const int empresa = db::currentCompany();
    const bool porChave = pgcPesquisa->currentIndex() == 1;
    QWidget *foco = porChave ? static_cast<QWidget *>(edtChave) : dbLckFilial;
    nota_ = CarregaInfNFe(db, empresa, CodigoSelecionado(dbLckFilial), edtNF->text(),
                          edtSerie->text(), porChave ? edtChave->text() : QString());
    if (const QString recusa = RecusaNotaCCe(nota_); nota_.encontrada && !recusa.isEmpty()) {
        info(recusa);
        foco->setFocus();
        return;
    }
    const int numero = ProximaSequenciaCCe(db, empresa, nota_.chave);
    if (const QString recusa = RecusaSequenciaCCe(numero); !recusa.isEmpty()) {
        info(recusa);
        return;
    }
    if (!nota_.encontrada) {
        info(QStringLiteral("Nota Fiscal informada não foi encontrada!"));
        foco->setFocus();
        return;
    }
    if (numero > 1 &&
        ConfirmacaoSistema(QStringLiteral("Existem Cartas de Correção anteriormente emitidas "
                                          "para a nota fiscal, deseja consolidar o texto da "
                                          "última emitida ?"),
                           QStringLiteral("S")))
        textoAnterior_ =
            db.scalar(QStringLiteral("SELECT CCE_TEXTO_CORRECAO FROM NFE_CARTA_CORRECAO WHERE"
                                     " COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"
                                     " ORDER BY CCE_NRO_CORRECAO DESC LIMIT 1"),
                      {empresa, nota_.filial, nota_.codLanc})
                .toString();
    numero_ = numero;
}

} // namespace tarvo::nfe
