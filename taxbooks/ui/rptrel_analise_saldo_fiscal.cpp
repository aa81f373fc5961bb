#include "taxbooks/ui/rptrel_analise_saldo_fiscal.h"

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
#include "framework/ui/window_opener.h"
#include "pricing/ui/consultas_modais.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

const QString kClasse = s("TrptrelAnaliseSaldoFiscal");

TrptrelAnaliseSaldoFiscal::ConsultaProduto &consultaProduto()
{
    static TrptrelAnaliseSaldoFiscal::ConsultaProduto c;
    return c;
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

QGroupBox *grupo(QWidget *parent, const char *nome, const QString &titulo, const QStringList &itens,
                 QButtonGroup *&botoes, bool horizontal = true)
{
    auto *g = new QGroupBox(titulo, parent);
    g->setObjectName(QLatin1String(nome));
    botoes = new QButtonGroup(g);
    botoes->setObjectName(QLatin1String(nome));
    QBoxLayout *l = horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(g))
                               : static_cast<QBoxLayout *>(new QVBoxLayout(g));
    for (int i = 0; i < itens.size(); ++i) {
        auto *b = new QRadioButton(itens.at(i), g);
        botoes->addButton(b, i);
        l->addWidget(b);
    }
    botoes->button(0)->setChecked(true);
    return g;
}

QString escolhido(const QButtonGroup *g)
{
    return g->checkedButton() ? g->checkedButton()->text() : QString();
}

int codigoDoItem(const QString &texto)
{
    return texto.section(u'-', 0, 0).trimmed().toInt();
}

// The combo's checked codes as the routine takes them: "(1,2)", "(000)" for all.
QString listaDoFiltro(const app::InListFilter &f)
{
    QStringList codigos;
    for (const QVariant &v : f.values)
        codigos << (v.toInt() == 0 ? s("000") : v.toString());
    return u'(' + codigos.join(u',') + u')';
}

// Unchecks every item and checks "000-TODOS" again.
void voltaATodos(TRyCheckCombo *combo)
{
    combo->unselectAll();
    if (combo->itemCount() > 0)
        combo->setChecked(0, true);
}

} // namespace

TrptrelAnaliseSaldoFiscal::TrptrelAnaliseSaldoFiscal(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(s("rptrelAnaliseSaldoFiscal"));
    setWindowTitle(Caption());
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    ckbSYSPerObrigatorio->setChecked(false);
    montaFiltros();
    ui::registraInstanciaUnica(kClasse, this);
}

TrptrelAnaliseSaldoFiscal::~TrptrelAnaliseSaldoFiscal()
{
    ui::retiraInstanciaUnica(kClasse, this);
}

QString TrptrelAnaliseSaldoFiscal::Caption()
{
    return s(":: Análise do Saldo Fiscal ::");
}

void TrptrelAnaliseSaldoFiscal::setConsultaProduto(ConsultaProduto consulta)
{
    consultaProduto() = std::move(consulta);
}

void TrptrelAnaliseSaldoFiscal::montaFiltros()
{
    QWidget *b = body();
    cbbFilial = new QComboBox(b);
    cbbFilial->setObjectName(s("cbbFilial"));
    wwdtpMesAno = new QDateEdit(b);
    wwdtpMesAno->setObjectName(s("wwdtpMesAno"));
    wwdtpMesAno->setDisplayFormat(s("MM/yyyy"));
    cxedtCodProd = new QLineEdit(b);
    cxedtCodProd->setObjectName(s("cxedtCodProd"));
    cxedtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(s("\\d{0,9}")), cxedtCodProd));
    cxedtDescProd = new QLineEdit(b);
    cxedtDescProd->setObjectName(s("cxedtDescProd"));
    cxedtDescProd->setReadOnly(true);
    cxedtDescProd->setMinimumWidth(260);
    const auto botao = [b](const char *nome, const QString &texto) {
        auto *p = new QPushButton(texto, b);
        p->setObjectName(QLatin1String(nome));
        return p;
    };
    btnPesquisaProd = botao("btnPesquisaProd", s("Pesquisar"));
    btnLimparProduto = botao("btnLimparProduto", s("Limpar produto"));
    btnLimparFabricante = botao("btnLimparFabricante", s("Limpar fabricante"));
    btnLimparClasse = botao("btnLimparClasse", s("Limpar classe"));
    const auto check = [b](const char *nome) {
        auto *c = new TRyCheckCombo(b);
        c->setObjectName(QLatin1String(nome));
        c->setDelimiter(s(","));
        c->setMinimumWidth(260);
        return c;
    };
    cxckhbxFabricante = check("cxckhbxFabricante");
    cxckhbxClasse = check("cxckhbxClasse");
    cbbOrdem = new QComboBox(b);
    cbbOrdem->setObjectName(s("cbbOrdem"));
    cbbOrdem->addItems({s("Crescente"), s("Decrescente")});

    auto *grid = new QGridLayout;
    const auto linha = [&](int r, const QString &rotulo, QWidget *campo, QWidget *extra1 = nullptr,
                           QWidget *extra2 = nullptr) {
        grid->addWidget(new QLabel(rotulo, b), r, 0);
        grid->addWidget(campo, r, 1);
        if (extra1)
            grid->addWidget(extra1, r, 2);
        if (extra2)
            grid->addWidget(extra2, r, 3);
    };
    auto *produto = new QHBoxLayout;
    produto->addWidget(cxedtCodProd);
    produto->addWidget(cxedtDescProd, 1);
    linha(0, s("Filial"), cbbFilial);
    linha(1, s("Mês/Ano"), wwdtpMesAno);
    grid->addWidget(new QLabel(s("Produto"), b), 2, 0);
    grid->addLayout(produto, 2, 1);
    grid->addWidget(btnPesquisaProd, 2, 2);
    grid->addWidget(btnLimparProduto, 2, 3);
    linha(3, s("Fabricante"), cxckhbxFabricante, btnLimparFabricante);
    linha(4, s("Classe"), cxckhbxClasse, btnLimparClasse);

    auto *opcoes = new QGridLayout;
    opcoes->addWidget(grupo(b, "wwrdgSituacao", s("Situação produto"),
                            {s("Todos"), s("Ativos"), s("Inativos")}, wwrdgSituacao),
                      0, 0);
    opcoes->addWidget(grupo(b, "wwrdgAgruparClasse", s("Agrupar por Classe"), {s("Não"), s("Sim")},
                            wwrdgAgruparClasse),
                      0, 1);
    opcoes->addWidget(grupo(b, "wrdgrpTipoValor", s("Tipo Valor Unit."),
                            {s("Média Valor Venda"), s("Custo Médio")}, wrdgrpTipoValor),
                      0, 2);
    auto *ordem = new QHBoxLayout;
    ordem->addWidget(
        grupo(b, "wwrdgOrdem", s("Ordem por"),
              {s("Descrição"), s("Código"), s("Qtd Entrada"), s("Qtd Saída"), s("Saldo Atual")},
              wwrdgOrdem));
    ordem->addWidget(cbbOrdem);
    auto *aviso = new QLabel(s("Relatório baseado no processamento do Custo Médio"), b);
    aviso->setObjectName(s("lblAviso"));

    auto *layout = new QVBoxLayout(b);
    layout->addLayout(grid);
    layout->addLayout(opcoes);
    layout->addLayout(ordem);
    layout->addWidget(aviso);
    layout->addStretch(1);

    connect(btnPesquisaProd, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { PesquisaProduto(); }); });
    connect(btnLimparProduto, &QPushButton::clicked, this, [this] {
        cxedtCodProd->clear();
        cxedtDescProd->clear();
    });
    connect(btnLimparFabricante, &QPushButton::clicked, this, [this] { LimpaFabricante(); });
    connect(btnLimparClasse, &QPushButton::clicked, this, [this] { LimpaClasse(); });
    // a typed code no longer matches the description shown
    connect(cxedtCodProd, &QLineEdit::textEdited, this, [this] { cxedtDescProd->clear(); });
}

void TrptrelAnaliseSaldoFiscal::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

void TrptrelAnaliseSaldoFiscal::FormShow()
{
    const app::LookupScope escopo = app::lookupScope(db_, db::currentCompany(), usuario().userCode);
    PreencheComboFiliais(db_, escopo, false, cbbFilial);
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    PreencheCheckComboFabricantes(db_, escopo, s("A"), true, true, cxckhbxFabricante);
    PreencheCheckComboClasses(db_, escopo, s("A"), true, true, cxckhbxClasse);
    voltaATodos(cxckhbxFabricante);
    voltaATodos(cxckhbxClasse);
    wwdtpMesAno->setDate(db_.serverDateTime().date());
}

void TrptrelAnaliseSaldoFiscal::LimpaFabricante()
{
    voltaATodos(cxckhbxFabricante);
}

void TrptrelAnaliseSaldoFiscal::LimpaClasse()
{
    voltaATodos(cxckhbxClasse);
}

void TrptrelAnaliseSaldoFiscal::PesquisaProduto()
{
    const auto limpa = [this] {
        cxedtCodProd->clear();
        cxedtDescProd->clear();
        cxedtCodProd->setFocus();
    };
    const QString codigo = cxedtCodProd->text().trimmed();
    if (!codigo.isEmpty()) {
        const std::optional<QString> descricao =
            app::DescricaoProduto(db_, db::currentCompany(), codigo.toLongLong());
        if (!descricao) {
            MensagemSistema(s("Produto não cadastrado!"), s("I"));
            limpa();
            return;
        }
        cxedtDescProd->setText(descricao->trimmed());
        return;
    }
    const int filial = codigoDoItem(cbbFilial->currentText());
    int escolhido = 0;
    try {
        escolhido =
            consultaProduto() ? consultaProduto()(filial) : pricing::ConsultaProdutoModal(filial);
    } catch (const std::exception &) {
        // a failed lookup leaves no product, as one closed without a choice
        escolhido = 0;
    }
    if (escolhido <= 0) {
        limpa();
        return;
    }
    cxedtCodProd->setText(QString::number(escolhido));
    PesquisaProduto();
}

ParametrosAnaliseSaldoFiscal TrptrelAnaliseSaldoFiscal::parametros() const
{
    ParametrosAnaliseSaldoFiscal p;
    p.empresa = db::currentCompany();
    p.filial = codigoDoItem(cbbFilial->currentText());
    p.mes = wwdtpMesAno->date();
    p.fabricantes = listaDoFiltro(app::MontaFiltroFabricantes(cxckhbxFabricante->text()));
    p.classes = listaDoFiltro(app::MontaFiltroClasses(cxckhbxClasse->text()));
    // a code typed but not looked up shows no description and means every product
    p.produto = cxedtDescProd->text().isEmpty() ? 0 : cxedtCodProd->text().toInt();
    p.situacao = wwrdgSituacao->checkedId();
    p.ordem = wwrdgOrdem->checkedId();
    p.tipoOrdem = cbbOrdem->currentIndex();
    p.agrupaClasse = wwrdgAgruparClasse->checkedId() == 1;
    p.tipoValor = wrdgrpTipoValor->checkedId();
    return p;
}

CabecalhoAnaliseSaldoFiscal TrptrelAnaliseSaldoFiscal::cabecalho() const
{
    CabecalhoAnaliseSaldoFiscal c;
    c.filial = cbbFilial->currentText();
    c.usuario = usuario().name;
    c.mesAno = wwdtpMesAno->date().toString(s("MM/yyyy"));
    c.mesAnoAnterior = MesAnoAnteriorAnalise(wwdtpMesAno->date());
    c.fabricantes = cxckhbxFabricante->text();
    c.classes = cxckhbxClasse->text();
    c.ordem = escolhido(wwrdgOrdem);
    c.tipoOrdem = cbbOrdem->currentText();
    c.produto = cxedtDescProd->text().isEmpty()
                    ? s("000-TODOS")
                    : cxedtCodProd->text().trimmed() + s(" - ") + cxedtDescProd->text().trimmed();
    c.situacao = escolhido(wwrdgSituacao);
    c.tipoValor = escolhido(wrdgrpTipoValor);
    c.emissao = db_.serverDateTime();
    return c;
}

bool TrptrelAnaliseSaldoFiscal::actImprimirExecute()
{
    if (cxckhbxFabricante->text().trimmed().isEmpty()) {
        MensagemSistema(s("Informe um fabricante!"), s("I"));
        cxckhbxFabricante->setFocus();
        return false;
    }
    if (cxckhbxClasse->text().trimmed().isEmpty()) {
        MensagemSistema(s("Informe uma classe!"), s("I"));
        cxckhbxClasse->setFocus();
        return false;
    }
    stbPainel0->setText(s("Aguarde, pesquisando..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    db::RowSet linhas;
    try {
        linhas = ConsultaAnaliseSaldoFiscal(db_, parametros());
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        const QString texto =
            s("ERRO ao realizar consulta do relatório! Msg.Original: ") + errorMessage(e);
        stbPainel0->setText(texto);
        MensagemSistema(texto, s("E"));
        return false;
    }
    QApplication::restoreOverrideCursor();
    if (linhas.isEmpty()) {
        stbPainel0->clear();
        MensagemSistema(s("Não há dados a serem impressos!"), s("I"));
        return false;
    }
    const report::Document doc =
        RelatorioAnaliseSaldoFiscal(linhas, cabecalho(), wwrdgAgruparClasse->checkedId() == 1);
    stbPainel0->clear();
    report::ShowPreview(doc, Caption(), this);
    return true;
}

} // namespace tarvo::taxbooks
