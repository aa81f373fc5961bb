#include "invoicing/ui/frm_relacao_canhotos.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "invoicing/canhotos_layout.h"
#include "invoicing/filtro_livro_fiscal.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::invoicing {

namespace {

const QString kClasse = QStringLiteral("TfrmRelacaoCanhotos");

QLineEdit *campo(QWidget *parent, const QString &name, const QString &pattern)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    return e;
}

QDateEdit *novaData(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setDate(QDate::currentDate());
    return d;
}

int usuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace

TfrmRelacaoCanhotos::TfrmRelacaoCanhotos(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(QStringLiteral("frmRelacaoCanhotos"));
    setWindowTitle(QStringLiteral(":: Relação de Canhotos ::"));
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    cbbCidade = new QComboBox(body());
    cbbCidade->setObjectName(QStringLiteral("cbbCidade"));
    edtIntervalo1 = campo(body(), QStringLiteral("edtIntervalo1"), QStringLiteral("\\d{0,9}"));
    edtIntervalo2 = campo(body(), QStringLiteral("edtIntervalo2"), QStringLiteral("\\d{0,9}"));
    edtSerie = new QLineEdit(body());
    edtSerie->setObjectName(QStringLiteral("edtSerie"));
    lblSerie = new QLabel(QStringLiteral("Série"), body());
    edtIntLivNF = campo(body(), QStringLiteral("edtIntLivNF"), QStringLiteral("[\\d,]*"));
    dtpInicial = novaData(body(), QStringLiteral("dtpInicial"));
    dtpFinal = novaData(body(), QStringLiteral("dtpFinal"));

    auto *ordem = new QGroupBox(QStringLiteral("Ordenação"), body());
    ordem->setObjectName(QStringLiteral("wwrgOrdenacao"));
    wwrgOrdenacao = new QButtonGroup(ordem);
    auto *ordemLayout = new QHBoxLayout(ordem);
    const QStringList ordens{QStringLiteral("Filial"), QStringLiteral("Cidade"),
                             QStringLiteral("Data Emissão"), QStringLiteral("Intervalo de NFs")};
    for (int i = 0; i < ordens.size(); ++i) {
        auto *b = new QRadioButton(ordens.at(i), ordem);
        wwrgOrdenacao->addButton(b, i);
        ordemLayout->addWidget(b);
    }
    wwrgOrdenacao->button(0)->setChecked(true);

    auto *intervalo = new QHBoxLayout;
    intervalo->addWidget(edtIntervalo1);
    intervalo->addWidget(new QLabel(QStringLiteral("a"), body()));
    intervalo->addWidget(edtIntervalo2);
    intervalo->addWidget(lblSerie);
    intervalo->addWidget(edtSerie);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Filial:"), cbbFilial);
    form->addRow(QStringLiteral("Cidade:"), cbbCidade);
    form->addRow(QStringLiteral("Intervalo de NFs:"), intervalo);
    form->addRow(QStringLiteral("Intervalo Livre de NFs(separado por vírgula)"), edtIntLivNF);
    form->addRow(QStringLiteral("Data Inicial"), dtpInicial);
    form->addRow(QStringLiteral("Data Final"), dtpFinal);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);
    layout->addWidget(ordem);
    connect(cbbFilial, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { cbbFilialChange(); }); });
    ui::registraInstanciaUnica(kClasse, this);
}

TfrmRelacaoCanhotos::~TfrmRelacaoCanhotos()
{
    ui::retiraInstanciaUnica(kClasse, this);
}

void TfrmRelacaoCanhotos::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TfrmRelacaoCanhotos::FormShow()
{
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuario());
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheComboCidades(db_, scope, true, cbbCidade);
    if (cbbCidade->count() > 0 && cbbCidade->itemText(0) != QLatin1String("000-TODAS"))
        cbbCidade->insertItem(0, QStringLiteral("000-TODAS"));
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    cbbCidade->setCurrentIndex(cbbCidade->count() > 0 ? 0 : -1);
    cbbFilialChange();
}

void TfrmRelacaoCanhotos::cbbFilialChange()
{
    const int branch = FilialDaLinha(cbbFilial->currentText());
    const bool umaFilial = branch != 0;
    edtSerie->setVisible(umaFilial);
    lblSerie->setVisible(umaFilial);
    // On show the series is the first branch's.
    edtSerie->setText(SerieCanhotos(db_, db::currentCompany(), umaFilial ? branch : 1));
}

FiltroCanhotos TfrmRelacaoCanhotos::filtro() const
{
    FiltroCanhotos f;
    f.empresa = db::currentCompany();
    f.filial = FilialDaLinha(cbbFilial->currentText());
    f.cidade = FilialDaLinha(cbbCidade->currentText());
    f.serie = edtSerie->isVisibleTo(const_cast<TfrmRelacaoCanhotos *>(this)) ? edtSerie->text()
                                                                             : QString();
    f.notaInicial = edtIntervalo1->text();
    f.notaFinal = edtIntervalo2->text();
    f.listaLivre = edtIntLivNF->text();
    f.inicio = dtpInicial->date();
    f.fim = dtpFinal->date();
    f.ordem = static_cast<FiltroCanhotos::Ordem>(std::max(0, wwrgOrdenacao->checkedId()));
    return f;
}

bool TfrmRelacaoCanhotos::actImprimirExecute()
{
    const FiltroCanhotos f = filtro();
    const RecusaCanhotos recusa = VerificaFiltroCanhotos(f);
    if (!recusa.vazia()) {
        MensagemSistema(recusa.mensagem, recusa.tipo);
        if (QWidget *w = findChild<QWidget *>(recusa.controle))
            w->setFocus();
        return false;
    }
    db::RowSet rows;
    try {
        rows = ConsultaCanhotos(db_, f);
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Error. Erro ao pesquisar Notas. Msg Org: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
        return false;
    }
    if (rows.isEmpty()) {
        MensagemSistema(QStringLiteral("Não existem registros para geração de Canhotos Fiscais!"),
                        QStringLiteral("I"));
        return false;
    }
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    report::ShowPreview(ImprimeCanhotos(rows, ImprimePesquisaSatisfacao(db_, f.empresa),
                                        {company.corporateName, db_.serverDateTime()}),
                        windowTitle(), this);
    return true;
}

} // namespace tarvo::invoicing
