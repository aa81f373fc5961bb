#include "invoicing/ui/frm_relatorio_fiscal.h"

#include "framework/app/address_lookups.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "invoicing/filtro_livro_fiscal.h"
#include "invoicing/livro_fiscal_periodo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::invoicing {

namespace {

QDateEdit *novaData(QWidget *parent, const QString &name, const QString &format)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(format);
    d->setDate(QDate::currentDate());
    return d;
}

int codigoUsuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace

TfrmRelatorioFiscal::TfrmRelatorioFiscal(db::Database &db, DefinicaoRelatorioFiscal definicao,
                                         QWidget *parent)
    : TfrmTempRel(parent), db_(db), definicao_(std::move(definicao))
{
    setObjectName(QStringLiteral("frm") + definicao_.classe.mid(4));
    setWindowTitle(definicao_.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    // The period has its own pickers.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();

    auto *form = new QFormLayout;
    cmbFilial = new QComboBox(body());
    cmbFilial->setObjectName(definicao_.comboFilial);
    form->addRow(QStringLiteral("Filial:"), cmbFilial);
    if (definicao_.comCfop) {
        cbbCFOP = new QComboBox(body());
        cbbCFOP->setObjectName(QStringLiteral("cbbCFOP"));
        lblCFOP = new QLabel(QStringLiteral("CFOP:"), body());
        lblCFOP->setObjectName(QStringLiteral("lblCFOP"));
        form->addRow(lblCFOP, cbbCFOP);
    }
    if (definicao_.mesAno) {
        wwdtpData = novaData(body(), QStringLiteral("wwdtpData"), QStringLiteral("MM/yyyy"));
        form->addRow(QStringLiteral("Mês/Ano:"), wwdtpData);
    } else {
        wwdtpIni = novaData(body(), QStringLiteral("wwdtpIni"), QStringLiteral("dd/MM/yyyy"));
        wwdtpFim = novaData(body(), QStringLiteral("wwdtpFim"), QStringLiteral("dd/MM/yyyy"));
        form->addRow(QStringLiteral("Data Inicial"), wwdtpIni);
        form->addRow(QStringLiteral("Data Final"), wwdtpFim);
    }
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);
    for (const RadioFiscal &r : definicao_.radios) {
        auto *box = new QGroupBox(r.titulo, body());
        box->setObjectName(r.nome);
        auto *group = new QButtonGroup(box);
        auto *boxLayout = new QVBoxLayout(box);
        for (int i = 0; i < r.itens.size(); ++i) {
            auto *b = new QRadioButton(r.itens.at(i), box);
            b->setObjectName(r.nome + QString::number(i));
            group->addButton(b, i);
            boxLayout->addWidget(b);
        }
        if (QAbstractButton *b = group->button(r.padrao))
            b->setChecked(true);
        grupos.push_back(group);
        layout->addWidget(box);
    }
    if (cbbCFOP && !grupos.empty())
        connect(grupos.front(), &QButtonGroup::idToggled, this, [this] { atualizaCfop(); });
    atualizaCfop();
    ui::registraInstanciaUnica(definicao_.classe, this);
}

TfrmRelatorioFiscal::~TfrmRelatorioFiscal()
{
    ui::retiraInstanciaUnica(definicao_.classe, this);
}

void TfrmRelatorioFiscal::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TfrmRelatorioFiscal::FormShow()
{
    const app::LookupScope scope =
        app::lookupScope(db_, db::currentCompany(), codigoUsuarioAtual());
    PreencheComboFiliais(db_, scope, definicao_.linhaTodas, cmbFilial);
    if (cmbFilial->count() > 0)
        cmbFilial->setCurrentIndex(0);
    if (cbbCFOP) {
        PreencheComboCFOP(db_, scope, false, cbbCFOP);
        cbbCFOP->insertItem(0, QStringLiteral("0000-TODOS"));
        cbbCFOP->setCurrentIndex(0);
    }
    cmbFilial->setFocus();
}

void TfrmRelatorioFiscal::atualizaCfop()
{
    if (!cbbCFOP)
        return;
    const bool visivel =
        definicao_.itensComCfop.isEmpty() || definicao_.itensComCfop.contains(radio(0));
    cbbCFOP->setVisible(visivel);
    lblCFOP->setVisible(visivel);
}

QString TfrmRelatorioFiscal::linhaFilial() const
{
    return cmbFilial->currentText();
}

int TfrmRelatorioFiscal::filial() const
{
    return FilialDaLinha(linhaFilial());
}

QString TfrmRelatorioFiscal::cfop() const
{
    return cbbCFOP && cbbCFOP->isVisibleTo(const_cast<TfrmRelatorioFiscal *>(this))
               ? CodigoDaLinha(cbbCFOP->currentText())
               : QStringLiteral("0000");
}

QDate TfrmRelatorioFiscal::inicio() const
{
    if (wwdtpData) {
        const QDate d = wwdtpData->date();
        return QDate(d.year(), d.month(), 1);
    }
    return wwdtpIni->date();
}

QDate TfrmRelatorioFiscal::fim() const
{
    if (wwdtpData)
        return inicio().addMonths(1).addDays(-1);
    return wwdtpFim->date();
}

int TfrmRelatorioFiscal::radio(int group) const
{
    return group < int(grupos.size()) ? grupos.at(std::size_t(group))->checkedId() : -1;
}

QString TfrmRelatorioFiscal::textoRadio(int group) const
{
    if (group >= int(grupos.size()))
        return {};
    QAbstractButton *b = grupos.at(std::size_t(group))->checkedButton();
    return b ? b->text() : QString();
}

int TfrmRelatorioFiscal::tipoDataFilial() const
{
    return app::RetornaTipoDataFiscal(db_, db::currentCompany(), filial());
}

FiltroImpressao TfrmRelatorioFiscal::filtroImpressao(int tipoData) const
{
    FiltroImpressao f{linhaFilial(), inicio(), fim(), tipoData, {}};
    if (filial() > 0)
        f.dadosFilial = LeFilialLivro(db_, db::currentCompany(), filial());
    return f;
}

bool TfrmRelatorioFiscal::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    if (!definicao_.mesAno && !PeriodoValido(inicio(), fim())) {
        MensagemSistema(definicao_.mensagemPeriodo, QStringLiteral("I"));
        (definicao_.focoInicial ? wwdtpIni : wwdtpFim)->setFocus();
        stbPainel0->clear();
        return false;
    }
    if (!definicao_.mensagemSemFilial.isEmpty() && cmbFilial->currentIndex() < 0) {
        MensagemSistema(definicao_.mensagemSemFilial, QStringLiteral("I"));
        cmbFilial->setFocus();
        stbPainel0->clear();
        return false;
    }
    bool done = false;
    setCursor(Qt::WaitCursor);
    // A failure of the routine goes to the application's error display once the cursor and
    // the status are back.
    ui::guarded([&] {
        struct Restore {
            TfrmRelatorioFiscal *w;
            ~Restore()
            {
                w->unsetCursor();
                w->stbPainel0->clear();
                w->repaint();
            }
        } restore{this};
        if (definicao_.imprime)
            definicao_.imprime(*this);
        done = true;
    });
    return done;
}

std::optional<db::RowSet> TfrmRelatorioFiscal::consulta(const ConsultaFiscal &busca,
                                                        const QString &vazio)
{
    std::optional<db::RowSet> rows =
        ExecutaConsultaFiscal(db_, definicao_.caption, [this, &busca](db::Database &conn) {
            if (antesDaPesquisa)
                antesDaPesquisa(conn);
            return busca(conn);
        });
    if (rows && rows->isEmpty() && !vazio.isEmpty()) {
        MensagemSistema(vazio, QStringLiteral("I"));
        return std::nullopt;
    }
    return rows;
}

void TfrmRelatorioFiscal::mostra(const LayoutFiscal &layout, const db::RowSet &rows)
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    report::ShowPreview(
        MontaLayoutFiscal(layout, rows, {company.corporateName, db_.serverDateTime()}),
        definicao_.caption, this);
}

} // namespace tarvo::invoicing
