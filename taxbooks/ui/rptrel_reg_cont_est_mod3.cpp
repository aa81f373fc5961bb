#include "taxbooks/ui/rptrel_reg_cont_est_mod3.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/ui/consultas_modais.h"
#include "taxbooks/reg_controle_estoque_mod3.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

const QString kClasse = s("TrptrelRegContEstMod3");

TrptrelRegContEstMod3::ConsultaProduto &consultaProduto()
{
    static TrptrelRegContEstMod3::ConsultaProduto c;
    return c;
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

// A spin box whose value only its arrows change.
QSpinBox *seletor(QWidget *parent, const char *nome, int minimo, int maximo)
{
    auto *b = new QSpinBox(parent);
    b->setObjectName(QLatin1String(nome));
    b->setRange(minimo, maximo);
    if (auto *texto = b->findChild<QLineEdit *>())
        texto->setReadOnly(true);
    return b;
}

} // namespace

TrptrelRegContEstMod3::TrptrelRegContEstMod3(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(s("rptrelRegContEstMod3"));
    setWindowTitle(Caption());
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    QWidget *b = body();
    cbbFilial = new QComboBox(b);
    cbbFilial->setObjectName(s("cbbFilial"));
    edtCodProd = new QLineEdit(b);
    edtCodProd->setObjectName(s("edtCodProd"));
    // only digits while typing
    edtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(s("\\d{0,9}")), edtCodProd));
    edtCodProd->installEventFilter(this);
    edtProd = new QLineEdit(b);
    edtProd->setObjectName(s("edtProd"));
    edtProd->setReadOnly(true);
    edtProd->setMinimumWidth(280);
    btnPesquisa = new QPushButton(s("Pesquisar"), b);
    btnPesquisa->setObjectName(s("btnPesquisa"));
    spnMes = seletor(b, "spnMes", 1, 12);
    spnAno = seletor(b, "spnAno", 2000, 3000);

    auto *custo =
        new QGroupBox(s("Forma de cálculo para a coluna \"Custo Entrada\" - Grupo de Saídas"), b);
    custo->setObjectName(s("wwrdgTipoCalcCusto"));
    wwrdgTipoCalcCusto = new QButtonGroup(custo);
    auto *custoLayout = new QHBoxLayout(custo);
    const QString formas[] = {s("Custo Médio Variável"), s("Custo Médio Fixo")};
    for (int i = 0; i < 2; ++i) {
        auto *r = new QRadioButton(formas[i], custo);
        wwrdgTipoCalcCusto->addButton(r, i);
        custoLayout->addWidget(r);
    }
    wwrdgTipoCalcCusto->button(0)->setChecked(true);
    btnInfo = new QPushButton(s("?"), custo);
    btnInfo->setObjectName(s("btnInfo"));
    custoLayout->addStretch(1);
    custoLayout->addWidget(btnInfo);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(s("Filial"), b), 0, 0);
    grid->addWidget(cbbFilial, 0, 1, 1, 3);
    grid->addWidget(new QLabel(s("Produto"), b), 1, 0);
    grid->addWidget(edtCodProd, 1, 1);
    grid->addWidget(edtProd, 1, 2);
    grid->addWidget(btnPesquisa, 1, 3);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(s("Mês"), b));
    periodo->addWidget(spnMes);
    periodo->addWidget(new QLabel(s("Ano"), b));
    periodo->addWidget(spnAno);
    periodo->addStretch(1);
    auto *layout = new QVBoxLayout(b);
    layout->addLayout(grid);
    layout->addLayout(periodo);
    layout->addWidget(custo);
    layout->addStretch(1);

    connect(btnPesquisa, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisaClick(); }); });
    connect(btnInfo, &QPushButton::clicked, this, [this] { btnInfoClick(); });
    ui::registraInstanciaUnica(kClasse, this);
}

TrptrelRegContEstMod3::~TrptrelRegContEstMod3()
{
    ui::retiraInstanciaUnica(kClasse, this);
}

QString TrptrelRegContEstMod3::Caption()
{
    return s(":: Registro de Controle do Estoque - Modelo 3 ::");
}

void TrptrelRegContEstMod3::setConsultaProduto(ConsultaProduto consulta)
{
    consultaProduto() = std::move(consulta);
}

void TrptrelRegContEstMod3::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

bool TrptrelRegContEstMod3::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCodProd && event->type() == QEvent::FocusOut)
        ui::guarded([this] { PesquisaProduto(); });
    return TfrmTempRel::eventFilter(watched, event);
}

void TrptrelRegContEstMod3::FormShow()
{
    const app::LookupScope escopo = app::lookupScope(db_, db::currentCompany(), usuario().userCode);
    PreencheComboFiliais(db_, escopo, false, cbbFilial);
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    const QDate hoje = db_.serverDateTime().date();
    spnMes->setValue(hoje.month());
    spnAno->setValue(hoje.year());
}

bool TrptrelRegContEstMod3::PesquisaProduto()
{
    const QString codigo = edtCodProd->text().trimmed();
    if (codigo.isEmpty()) {
        edtProd->clear();
        return true;
    }
    const std::optional<QString> descricao =
        app::DescricaoProduto(db_, db::currentCompany(), codigo.toLongLong());
    if (!descricao) {
        edtProd->clear();
        MensagemSistema(s("Produto não cadastrado"), s("I"));
        edtCodProd->setFocus();
        return false;
    }
    edtProd->setText(descricao->trimmed());
    return true;
}

void TrptrelRegContEstMod3::btnPesquisaClick()
{
    const int filial = cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
    const int escolhido =
        consultaProduto() ? consultaProduto()(filial) : pricing::ConsultaProdutoModal(filial);
    if (escolhido <= 0)
        return;
    edtCodProd->setText(QString::number(escolhido));
    PesquisaProduto();
}

void TrptrelRegContEstMod3::btnInfoClick()
{
    MensagemSistema(s("Forma de cálculo para a coluna \"Custo Entrada\" - Grupo de Saídas :\n\n\n"
                      "Custo Médio Variável - Obtido de forma dinâmica, de acordo com as datas "
                      "dos documentos\n\n"
                      "Custo Médio Fixo - Obtido através da rotina de Processamento do Custo "
                      "Médio do período solicitado"),
                    s("I"));
}

bool TrptrelRegContEstMod3::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    if (edtCodProd->text().trimmed().isEmpty()) {
        MensagemSistema(s("Informe o produto."), s("I"));
        edtCodProd->setFocus();
        stbPainel0->clear();
        return false;
    }
    const int filial = cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
    RegistroMod3 registro;
    try {
        registro = MontaRegistroMod3(db_, db::currentCompany(), filial,
                                     edtCodProd->text().trimmed().toInt(), spnMes->value(),
                                     spnAno->value(), wwrdgTipoCalcCusto->checkedId());
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(errorMessage(e), s("E"));
        return false;
    }
    const report::Document doc = RelatorioRegContEstMod3(
        registro, {cbbFilial->currentText(), usuario().name, db_.serverDateTime()});
    stbPainel0->clear();
    report::ShowPreview(doc, Caption(), this);
    return true;
}

} // namespace tarvo::taxbooks
