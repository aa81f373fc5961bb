#include "nfe/ui/frm_mdfe_comum.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/timed_step.h"
#include "nfe/mdfe_routines.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::nfe {

QString SistemaMDFe()
{
    return QStringLiteral("Logística");
}

bool UsuarioPodeRotinaMDFe(db::Database &db, const QString &rotina,
                           std::optional<app::Direito> direito)
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const int empresa = db::currentCompany();
    if (direito) {
        try {
            app::exigeDireitoRotina(db, empresa, u.userCode, SistemaMDFe(), rotina, *direito);
            return true;
        } catch (const Error &e) {
            MensagemSistema(e.message(), QStringLiteral("I"));
            return false;
        }
    }
    const app::DireitosRotina d = app::DireitosPorRotina(db, u.userCode, empresa, SistemaMDFe(),
                                                         rotina);
    if (d.incluir || d.alterar || d.excluir)
        return true;
    MensagemSistema(QStringLiteral("Usuário sem acesso à rotina %1.").arg(rotina),
                    QStringLiteral("I"));
    return false;
}

TfrmMDFeBase::TfrmMDFeBase(TdmNFe &dm, StatusSefaz &status, const QString &caption,
                           QWidget *parent)
    : TfrmEtapaNFe(dm, status, parent), servicos_(dm, status.valores, *this)
{
    setWindowTitle(caption);
    cxpgbRegistrar = new QProgressBar(this);
    cxpgbRegistrar->setObjectName(QStringLiteral("cxpgbRegistrar"));
    cxpgbRegistrar->setValue(0);
    stbPrincipal->addPermanentWidget(cxpgbRegistrar, 1);

    pnlMensagem = new QFrame(body());
    pnlMensagem->setObjectName(QStringLiteral("pnlMensagem"));
    pnlMensagem->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(pnlMensagem);
    lblMensagem = new QLabel(pnlMensagem);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setWordWrap(true);
    lblMensagem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    spbOK = new QToolButton(pnlMensagem);
    spbOK->setObjectName(QStringLiteral("spbOK"));
    spbOK->setText(QStringLiteral("OK"));
    layout->addWidget(lblMensagem, 1);
    layout->addWidget(spbOK, 0, Qt::AlignRight);
    pnlMensagem->hide();
    connect(spbOK, &QToolButton::clicked, this, [this] { spbOKClick(); });
    connect(dblckFilial, &QComboBox::activated, this,
            [this] { CarregaParametrosNFe(dm_, filialSelecionada()); });
}

TfrmMDFeBase::~TfrmMDFeBase() = default;

void TfrmMDFeBase::Situacao(const QString &texto)
{
    stbPainel0->setText(texto);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmMDFeBase::Progresso(int posicao, int maximo)
{
    cxpgbRegistrar->setMaximum(qMax(maximo, 0));
    cxpgbRegistrar->setValue(qMin(posicao, qMax(maximo, 0)));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmMDFeBase::Aguarda(int milissegundos)
{
    ui::AguardaPasso(milissegundos);
}

void TfrmMDFeBase::MostraMensagem(const QString &numero, const QString &mensagem)
{
    lblMensagem->setText(QStringLiteral("MDFe: ") + numero + QStringLiteral("\n\nMensagem: ") +
                         mensagem);
    HabilitaControles(false);
    pnlMensagem->show();
    pnlMensagem->raise();
}

void TfrmMDFeBase::spbOKClick()
{
    pnlMensagem->hide();
    HabilitaControles(true);
}

void TfrmMDFeBase::HabilitaControles(bool habilitar)
{
    for (QWidget *w : controles_)
        w->setEnabled(habilitar);
}

QTableWidget *TfrmMDFeBase::CriaGrade(QWidget *parent, const char *nome)
{
    auto *g = new QTableWidget(parent);
    g->setObjectName(QLatin1String(nome));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->setMinimumHeight(120);
    return g;
}

void TfrmMDFeBase::PreencheGrade(QTableWidget *grade, const db::RowSet &linhas,
                                 std::initializer_list<ColunaMDFe> colunas)
{
    grade->clear();
    grade->setColumnCount(int(colunas.size()));
    grade->setRowCount(int(linhas.size()));
    QStringList titulos;
    int c = 0;
    for (const ColunaMDFe &col : colunas) {
        titulos << QString::fromUtf8(col.titulo);
        for (qsizetype r = 0; r < linhas.size(); ++r) {
            const QVariant v = linhas.value(r, QLatin1String(col.campo));
            // SQLite hands dates over as ISO text.
            static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
            const bool data = v.metaType().id() == QMetaType::QDateTime ||
                              v.metaType().id() == QMetaType::QDate ||
                              (v.metaType().id() == QMetaType::QString &&
                               iso.match(v.toString()).hasMatch());
            const QString texto =
                data ? db::toDateTime(v).toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
            grade->setItem(int(r), c, new QTableWidgetItem(texto));
        }
        ++c;
    }
    grade->setHorizontalHeaderLabels(titulos);
    if (linhas.size() > 0)
        grade->selectRow(0);
}

db::RowSet TfrmMDFeBase::ListaMDFes(const QString &situacoes)
{
    return PRC_NFE_CONSROMPARAMDFE(dm_.adoconn(), empresaSelecionada(), filialSelecionada(),
                                   situacoes);
}

void TfrmMDFeBase::LigaStatusAoPainel()
{
    servicos_.AoMostrarStatus = [this](const RotulosStatusMDFe &r) {
        status_.MostraStatusMDFe(r);
    };
}

void TfrmMDFeBase::FormClose()
{
    // The MDF-e windows leave the NF-e steps' branch as it was.
}

} // namespace tarvo::nfe
