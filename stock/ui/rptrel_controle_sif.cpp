#include "stock/ui/rptrel_controle_sif.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/sql_filters.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::stock {

TrptrelControleSIF::TrptrelControleSIF(db::Database &db, bool entradas, QWidget *parent)
    : TfrmTempRel(parent), db_(db), entradas_(entradas)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The period has its own pickers.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();

    cxckhbxFilial = new TRyCheckCombo(body());
    cxckhbxFilial->setObjectName(QStringLiteral("cxckhbxFilial"));
    wwdtpDtIni = new QDateEdit(body());
    wwdtpDtIni->setObjectName(QStringLiteral("wwdtpDtIni"));
    wwdtpDtFim = new QDateEdit(body());
    wwdtpDtFim->setObjectName(QStringLiteral("wwdtpDtFim"));
    for (QDateEdit *date : {wwdtpDtIni, wwdtpDtFim}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        date->setDate(QDate::currentDate());
    }
    wwrdgTipoData = radio(QStringLiteral("wwrdgTipoData"), QStringLiteral("Tipo da Data"),
                          {QStringLiteral("Data do Documento"), QStringLiteral("Data de Saída")});
    cmbUF = new QComboBox(body());
    cmbUF->setObjectName(QStringLiteral("cmbUF"));
    cmbSIF = new QComboBox(body());
    cmbSIF->setObjectName(QStringLiteral("cmbSIF"));

    auto *envio = new QGroupBox(QStringLiteral("Envio"), body());
    envio->setObjectName(QStringLiteral("grpEnvio"));
    chkImpDevolucao = new QCheckBox(QStringLiteral("Devolução "), envio);
    chkImpDevolucao->setObjectName(QStringLiteral("chkImpDevolucao"));
    chkImpTransferencia = new QCheckBox(QStringLiteral("Transferência"), envio);
    chkImpTransferencia->setObjectName(QStringLiteral("chkImpTransferencia"));
    chkImpDevolucao->setChecked(true);
    chkImpTransferencia->setChecked(true);
    auto *envioLayout = new QHBoxLayout(envio);
    envioLayout->addWidget(chkImpDevolucao);
    envioLayout->addWidget(chkImpTransferencia);

    wwrdgCalQtd = radio(QStringLiteral("wwrdgCalQtd"), QStringLiteral("Cálculo Quantidade"),
                        {QStringLiteral("Peso Liq. "), QStringLiteral("Qtd. Entrada ")});
    wwrdgFiltroEmissao =
        entradas_ ? radio(QStringLiteral("wwrdgFiltroEmissao"), QStringLiteral("Filtro da Emissão"),
                          {QStringLiteral("Fornecedor"), QStringLiteral("Produto"),
                           QStringLiteral("Mercadoria"), QStringLiteral("Classe")})
                  : radio(QStringLiteral("wwrdgFiltroEmissao"), QStringLiteral("Filtro da Emissão"),
                          {QStringLiteral("Produto"), QStringLiteral("Mercadoria"),
                           QStringLiteral("Classe")});
    // The designed items, until the emission filter first changes.
    wwrdgAgrupamento =
        radio(QStringLiteral("wwrdgAgrupamento"), QStringLiteral("Agrupamento"),
              {QStringLiteral("Classificação SIF/SISP"), QStringLiteral("Produto - UF"),
               QStringLiteral("UF - Produto"), QStringLiteral("Sintético")});
    auto *filtro = wwrdgFiltroEmissao->findChild<QButtonGroup *>();
    // Only a change of filter rebuilds the grouping: clicking the chosen one keeps it.
    connect(filtro, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            ui::guarded([this] { wwrdgFiltroEmissaoChange(); });
    });

    auto *periodo = new QHBoxLayout;
    periodo->addWidget(wwdtpDtIni);
    periodo->addWidget(new QLabel(QStringLiteral("à"), body()));
    periodo->addWidget(wwdtpDtFim);
    filtros_ = new QFormLayout;
    filtros_->addRow(QStringLiteral("Filial"), cxckhbxFilial);
    filtros_->addRow(QStringLiteral("Período"), periodo);
    filtros_->addRow(QStringLiteral("UF"), cmbUF);
    filtros_->addRow(QStringLiteral("Classe SIF/SISP"), cmbSIF);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(filtros_);
    layout->addWidget(wwrdgTipoData);
    layout->addWidget(envio);
    layout->addWidget(wwrdgCalQtd);
    layout->addWidget(wwrdgFiltroEmissao);
    layout->addWidget(wwrdgAgrupamento);
}

TrptrelControleSIF::~TrptrelControleSIF() = default;

QGroupBox *TrptrelControleSIF::radio(const QString &name, const QString &title,
                                     const QStringList &items)
{
    auto *box = new QGroupBox(title, body());
    box->setObjectName(name);
    auto *group = new QButtonGroup(box);
    group->setExclusive(true);
    new QHBoxLayout(box);
    setItems(box, items);
    return box;
}

void TrptrelControleSIF::setItems(QGroupBox *radio, const QStringList &items)
{
    auto *group = radio->findChild<QButtonGroup *>();
    for (QAbstractButton *b : group->buttons()) {
        group->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), radio);
        group->addButton(b, i);
        radio->layout()->addWidget(b);
    }
    SetItemIndex(radio, 0);
}

QStringList TrptrelControleSIF::Items(QGroupBox *radio)
{
    QStringList out;
    const auto *group = radio->findChild<QButtonGroup *>();
    for (int i = 0; group->button(i); ++i)
        out << group->button(i)->text();
    return out;
}

int TrptrelControleSIF::ItemIndex(QGroupBox *radio)
{
    return radio->findChild<QButtonGroup *>()->checkedId();
}

void TrptrelControleSIF::SetItemIndex(QGroupBox *radio, int index)
{
    if (QAbstractButton *b = radio->findChild<QButtonGroup *>()->button(index))
        b->setChecked(true);
}

void TrptrelControleSIF::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(unitName());
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TrptrelControleSIF::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), user.userCode);
    PreencheCheckComboFiliais(db_, scope, true, true, cxckhbxFilial);
    if (cxckhbxFilial->itemCount() > 0)
        cxckhbxFilial->setChecked(0, true);
    PreencheComboEstados(db_, true, cmbUF);
    cmbUF->setCurrentIndex(cmbUF->count() > 0 ? 0 : -1);
    PreencheComboClassesSIF(db_, scope, true, cmbSIF);
    cmbSIF->setCurrentIndex(cmbSIF->count() > 0 ? 0 : -1);
    wwdtpDtIni->setDate(QDate::currentDate());
    wwdtpDtFim->setDate(QDate::currentDate());
    chkImpDevolucao->setChecked(true);
    chkImpTransferencia->setChecked(true);
    if (entradas_)
        wwrdgFiltroEmissaoChange();
    cxckhbxFilial->setFocus();
}

void TrptrelControleSIF::wwrdgFiltroEmissaoChange()
{
    setItems(wwrdgAgrupamento, AgrupamentosSIF(entradas_, ItemIndex(wwrdgFiltroEmissao)));
}

bool TrptrelControleSIF::actImprimirExecute()
{
    if (cxckhbxFilial->text().trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Informe ao menos uma filial!"), QStringLiteral("I"));
        cxckhbxFilial->setFocus();
        return false;
    }
    if (wwdtpDtFim->date() < wwdtpDtIni->date()) {
        MensagemSistema(QStringLiteral("Data final menor que inicial"), QStringLiteral("I"));
        return false;
    }
    stbPainel0->setText(QStringLiteral("Aguarde pesquisando..."));
    stbPrincipal->repaint();

    const int filtro = ItemIndex(wwrdgFiltroEmissao);
    const SifChoice choice = EscolheLayoutSIF(entradas_, filtro, ItemIndex(wwrdgAgrupamento));
    const QString palavra = PalavraFiltroSIF(entradas_, filtro);
    db::RowSet rows;
    try {
        QStringList branches;
        for (const QVariant &code : app::MontaFiltroFiliais(cxckhbxFilial->text()).values)
            branches << code.toString();
        rows = consulta(
            db_, choice.rotina,
            {.PCOD_EMP = db::currentCompany(),
             .PCOD_DIV =
                 (QLatin1Char('(') + branches.join(QLatin1Char(',')) + QLatin1Char(')')).trimmed(),
             .PDATA_INI = wwdtpDtIni->date().toString(QStringLiteral("yyyy-MM-dd")),
             .PDATA_FIM = wwdtpDtFim->date().toString(QStringLiteral("yyyy-MM-dd")),
             .PCOD_FORN = codigoFornecedor(),
             .PCLASSE_SIF = cmbSIF->currentText().section(QLatin1Char('-'), 0, 0).toInt(),
             .PUF = cmbUF->currentText().section(QLatin1Char('-'), 0, 0),
             .PTIPO_ORDEM = choice.tipoOrdem,
             .PTIPO_EXIB = choice.tipoExib,
             .PTIPO = choice.tipoExib,
             .PTIPO_DATA = ItemIndex(wwrdgTipoData),
             .PTIPODEV = chkImpDevolucao->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
             .PTIPOTRANS =
                 chkImpTransferencia->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
             .PCALQTD = QString::number(ItemIndex(wwrdgCalQtd))});
    } catch (const std::exception &e) {
        QString text;
        switch (choice.layout) {
        case SifLayout::PorFornecedor:
            text = QStringLiteral("Erro ao realizar pesquisa por Fornecedor! Msg.Original: ");
            break;
        case SifLayout::PorCategoria:
            text =
                QStringLiteral("Erro ao realizar pesquisa por Classificação SIF! Msg.Original: ");
            break;
        case SifLayout::ItemUF:
        case SifLayout::UFItem:
            text = QStringLiteral("Erro ao realizar pesquisa por ") + palavra +
                   QStringLiteral("! Msg.Original: ");
            break;
        case SifLayout::Sintetico:
            text = QStringLiteral("Erro ao realizar pesquisa SINTÉTICA! Msg.Original: ");
            break;
        }
        MensagemSistema(text + QString::fromUtf8(e.what()), QStringLiteral("E"));
        stbPainel0->setText(QStringLiteral("ERRO!"));
        return false;
    }
    if (rows.isEmpty()) {
        MensagemSistema(QStringLiteral("Não há dados a serem impressos!"), QStringLiteral("I"));
        stbPainel0->clear();
        return false;
    }

    SifReportLabels labels;
    labels.filial = cxckhbxFilial->text();
    labels.categoria = cmbSIF->currentText();
    labels.uf = cmbUF->currentText();
    labels.de = wwdtpDtIni->date();
    labels.ate = wwdtpDtFim->date();
    labels.palavra = palavra;
    labels.emissao = QDateTime::currentDateTime();
    labels.comFornecedor = entradas_ && choice.layout != SifLayout::PorFornecedor;
    labels.fornecedor = fornecedorCabecalho(choice.layout == SifLayout::Sintetico);
    labels.saidas = !entradas_;
    labels.totalNoRodape = entradas_;
    preencheTitulos(choice.layout, labels);
    report::ShowPreview(ImprimeControleSIF(choice.layout, rows, labels), windowTitle(), this);
    stbPainel0->clear();
    return true;
}

} // namespace tarvo::stock
