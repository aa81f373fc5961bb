/*
 * Asks for a period, a seller, a movement type and an order, queries the points and shows them as
 * a printed report or a chart. FormShow() loads the lists and dates each time the window is shown
 * by the program, and actImprimirExecute() turns the selections into the query's arguments. The
 * report is built straight from the rows, whereas the chart needs them copied into pontos_, a
 * dataset this form owns and the chart window only points to. That pointer ties the two windows
 * together: the destructor clears it when the form goes first.
 */
#include "commissions/ui/frm_rel_pontuacao_produtos.h"

#include "commissions/pontuacao_produtos.h"
#include "commissions/relatorio_pontuacao.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "reports/ui/frm_template_grafico.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::commissions::ui {

using namespace Qt::StringLiterals;

namespace {

// Serves as object name and as the key for both registering and removing the single instance, so
// those calls must keep using the same text.
const QString kClasse = u"TfrmrelPontuacaoProdutos"_s;
// The order matters twice: it matches the items of cbbValorGrafico and the query's columns 1 to 3.
// Item 1, "Total por Fator de Conversão", selects TOTAL_FATOR, which is filled from r[2].
const char *const kColunasGrafico[] = {"TOTAL_UNID", "TOTAL_FATOR", "TOTAL_PE"};

int codigoDaLinha(const QString &linha)
{
    return linha.section(u'-', 0, 0).trimmed().toInt();
}

// Builds a framed row of radio buttons whose ids are their positions in opcoes, so checkedId() is
// the option's index. Reordering the options therefore changes the values sent to the query.
// opcoes must have at least one entry, because button 0 is checked at the end.
QButtonGroup *grupo(QWidget *parent, QVBoxLayout *destino, const QString &nome,
                    const QString &titulo, const QStringList &opcoes)
{
    auto *box = new QGroupBox(titulo, parent);
    box->setObjectName(nome);
    // The box owns the button group, so the returned pointer lives as long as the box.
    auto *g = new QButtonGroup(box);
    auto *l = new QHBoxLayout(box);
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *b = new QRadioButton(opcoes[i], box);
        g->addButton(b, i);
        l->addWidget(b);
    }
    l->addStretch();
    g->button(0)->setChecked(true);
    destino->addWidget(box);
    return g;
}

QDateEdit *novaData(QWidget *parent, const QString &nome)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

} // namespace

TfrmrelPontuacaoProdutos::TfrmrelPontuacaoProdutos(QWidget *parent)
    : TfrmrelPontuacaoProdutos(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmrelPontuacaoProdutos::TfrmrelPontuacaoProdutos(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(kClasse);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    monta();
    tarvo::ui::registraInstanciaUnica(kClasse, this);
}

// The chart window has no parent and may outlive this form. Its dataset pointer is cleared here
// because pontos_ is destroyed with the form. If the chart was closed first, the QPointer is
// already null.
TfrmrelPontuacaoProdutos::~TfrmrelPontuacaoProdutos()
{
    if (grafico_)
        grafico_->DataSetGrafico = nullptr;
    tarvo::ui::retiraInstanciaUnica(kClasse, this);
}

QString TfrmrelPontuacaoProdutos::Caption()
{
    return u":: Posição por Produto/Vendedor  ::"_s;
}

void TfrmrelPontuacaoProdutos::monta()
{
    // The inherited date fields give way to dtpInicial and dtpFinal. The casts give the list a
    // single element type.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    auto *layout = new QVBoxLayout(body());
    rgTipoGeracao = grupo(body(), layout, u"rgTipoGeracao"_s, u"Tipo Geração"_s,
                          {u"Por Produto"_s, u"Por Vendedor"_s});
    rgOrdenacao = grupo(body(), layout, u"rgOrdenacao"_s, u"Ordenação"_s,
                        {u"Por Produto/Vendedor"_s, u"Pontos Unidade"_s,
                         u"Pontos Fator de Conversão"_s, u"Pontos Padrão de Encaixotamento"_s});
    cbbVendedor = new QComboBox(body());
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    cbbVendedor->setMinimumContentsLength(28);
    cbbTipoMovto = new QComboBox(body());
    cbbTipoMovto->setObjectName(u"cbbTipoMovto"_s);
    cbbTipoMovto->setMinimumContentsLength(28);
    dtpInicial = novaData(body(), u"dtpInicial"_s);
    dtpFinal = novaData(body(), u"dtpFinal"_s);
    auto *form = new QFormLayout;
    form->addRow(u"Vendedor"_s, cbbVendedor);
    form->addRow(u"Tipo de Movimento"_s, cbbTipoMovto);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(dtpInicial);
    periodo->addWidget(dtpFinal);
    periodo->addStretch();
    form->addRow(u"Período"_s, periodo);
    layout->addLayout(form);
    rgTipoExibicao = grupo(body(), layout, u"rgTipoExibicao"_s, u"Tipo Exibição"_s,
                           {u"Relatório"_s, u"Gráfico"_s});
    cbbValorGrafico = new QComboBox(body());
    cbbValorGrafico->setObjectName(u"cbbValorGrafico"_s);
    cbbValorGrafico->addItems({u"Total por Unidade"_s, u"Total por Fator de Conversão"_s,
                               u"Total por Padrão de Encaixotamento"_s});
    auto *valor = new QFormLayout;
    valor->addRow(u"Valor a ser exibido no gráfico"_s, cbbValorGrafico);
    layout->addLayout(valor);
    layout->addStretch();
}

// Loads the lists only when the program shows the window. Spontaneous events, such as a restore
// from the minimised state, are skipped so that they don't reset the user's choices.
void TfrmrelPontuacaoProdutos::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    if (!event->spontaneous())
        tarvo::ui::guarded([this] { FormShow(); });
}

// Refills the combos and sets both dates to the server's current day, so showing the form again
// after hiding it discards the earlier seller, movement type and period.
void TfrmrelPontuacaoProdutos::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), user.userCode);
    PreencheComboVendedores(db_, scope, true, cbbVendedor);
    cbbVendedor->setCurrentIndex(cbbVendedor->count() > 0 ? 0 : -1);
    app::TiposMovimentoFiltro vendas;
    vendas.tipo = u"S"_s;
    vendas.habVenda = u"S"_s;
    cbbTipoMovto->clear();
    // The "all" line is added by hand ahead of the query's items; codigoDaLinha() reads it as 0.
    cbbTipoMovto->addItem(u"000-TODOS"_s);
    for (const app::LookupItem &i : app::ComboTiposMovimento(db_, scope, vendas, false, true))
        cbbTipoMovto->addItem(i.text);
    cbbTipoMovto->setCurrentIndex(0);
    const QDate hoje = db::DataServidor(db_).date();
    dtpInicial->setDate(hoje);
    dtpFinal->setDate(hoje);
}

// Validates, queries, then prints or charts. It returns false only when the period is refused;
// equal dates are accepted as a one-day period.
bool TfrmrelPontuacaoProdutos::actImprimirExecute()
{
    if (dtpFinal->date() < dtpInicial->date()) {
        MensagemSistema(u"A data inicial não pode ser maior que a final!"_s, u"I"_s);
        dtpFinal->setFocus();
        return false;
    }
    SP_ERP_PONTUACAO_PRODUTOS_Args a;
    a.PCOD_EMP = db::currentCompany();
    // The button ids go to the query as they are, counted from 0: "Por Vendedor" sends PTIPOREL 1
    // and "Pontos Fator de Conversão" sends PORDEM 2.
    a.PTIPOREL = rgTipoGeracao->checkedId();
    a.PDT_INICIAL = dtpInicial->date();
    a.PDT_FINAL = dtpFinal->date();
    a.PCOD_VEND = codigoDaLinha(cbbVendedor->currentText());
    a.PORDEM = rgOrdenacao->checkedId();
    a.PTIPO_MOVTO = codigoDaLinha(cbbTipoMovto->currentText());
    const db::RowSet rows = SP_ERP_PONTUACAO_PRODUTOS(db_, a);
    if (rgTipoExibicao->checkedId() == 0) {
        ImpressaoPontuacao p;
        p.inicio = dtpInicial->text();
        p.fim = dtpFinal->text();
        p.tipoMovimento = cbbTipoMovto->currentText();
        p.emissao = db::DataHoraServidor(db_);
        report::ShowPreview(ImprimePosicaoPontuacao(rows, p), windowTitle(), this);
        return true;
    }
    // An open chart window is brought back as it is.
    if (grafico_) {
        grafico_->show();
        grafico_->raise();
        return true;
    }
    // pontos_ outlives each chart window. Without dropping the old definitions, a second chart
    // would add the same four fields again.
    pontos_.Close();
    pontos_.clearFieldDefs();
    pontos_.addFieldDef(u"NOME"_s, db::FieldType::String, 100);
    for (const char *c : kColunasGrafico)
        pontos_.addFieldDef(QString::fromLatin1(c), db::FieldType::Float);
    pontos_.CreateDataSet();
    // The query's columns are read by position: 0 is the label and 1 to 3 are the totals, so a
    // change in their order would mislabel the chart without an error.
    for (const QVariantList &r : rows.rows) {
        pontos_.Append();
        pontos_.FieldByName(u"NOME"_s).SetAsString(r[0].toString());
        for (int c = 0; c < 3; ++c)
            pontos_.FieldByName(QString::fromLatin1(kColunasGrafico[c])).SetAsFloat(r[c + 1].toDouble());
        pontos_.Post();
    }
    // Appending leaves the cursor on the last row, so it is moved back before the chart gets the
    // dataset.
    pontos_.First();
    // Created without a parent, as a window of its own that deletes itself on closing; the
    // QPointer then turns null and the next request builds a new one.
    grafico_ = new reports::TfrmTemplateGrafico;
    grafico_->setAttribute(Qt::WA_DeleteOnClose);
    grafico_->setWindowTitle(u":: Gráfico Posição Por Produto/Vendedor ::"_s);
    grafico_->TituloGrafico = u"Total por Vendedor"_s;
    grafico_->SubtituloGrafico = u"Pontos por Unidade"_s;
    // The combo has three fixed items and is not editable, so its index stays within the column
    // array.
    grafico_->CampoValor = QString::fromLatin1(kColunasGrafico[cbbValorGrafico->currentIndex()]);
    grafico_->CampoRotulo = u"NOME"_s;
    // The chart gets the address of a member, not a copy. The dataset and field names must be set
    // before AtualizaGrafico() draws from them.
    grafico_->DataSetGrafico = &pontos_;
    grafico_->AtualizaGrafico();
    grafico_->move(0, 0);
    grafico_->show();
    return true;
}

} // namespace tarvo::commissions::ui
