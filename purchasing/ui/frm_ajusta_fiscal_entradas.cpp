#include "purchasing/ui/frm_ajusta_fiscal_entradas.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

enum Coluna { cProduto, cContabil, cAliq, cBase, cIcms, cIsentas, cOutras, cCfop };

QString textoData(const QDate &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yy"_s) : QString();
}

QDate leData(const QString &texto)
{
    QDate d = QDate::fromString(texto.trimmed(), u"dd/MM/yy"_s);
    if (d.isValid() && d.year() < 2000)
        d = d.addYears(100);
    return d;
}

} // namespace

TfrmAjustaFiscalEntradas::TfrmAjustaFiscalEntradas(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adoqryFiscalEntradas(&db), db_(db)
{
    setObjectName(u"frmAjustaFiscalEntradas"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u":: Ajuste Lançamentos de Entradas ::"_s);
    rdbOpc1->setText(u"Fornecedor/Cliente"_s);
    rdbOpc2->setText(u"Núm.NF."_s);
    rdbOpc3->setText(u"CFOP"_s);
    auto *busca = static_cast<QHBoxLayout *>(pnlPesquisa->layout());
    rdbOpc4 = new QRadioButton(u"CNPJ"_s, pnlPesquisa);
    rdbOpc4->setObjectName(u"rdbOpc4"_s);
    rdbOpc5 = new QRadioButton(u"Data"_s, pnlPesquisa);
    rdbOpc5->setObjectName(u"rdbOpc5"_s);
    busca->insertWidget(3, rdbOpc4);
    busca->insertWidget(4, rdbOpc5);
    auto *rotulo = new QLabel(u"Dt.Base"_s, pnlPesquisa);
    rotulo->setObjectName(u"lblDtBase"_s);
    dtpDataBase = new QDateEdit(db_.serverDateTime().date(), pnlPesquisa);
    dtpDataBase->setObjectName(u"dtpDataBase"_s);
    dtpDataBase->setDisplayFormat(u"dd/MM/yyyy"_s);
    btnPesquisarData = new QPushButton(u"Pesquisar"_s, pnlPesquisa);
    btnPesquisarData->setObjectName(u"btnPesquisarData"_s);
    busca->insertWidget(6, rotulo);
    busca->insertWidget(7, dtpDataBase);
    busca->insertWidget(8, btnPesquisarData);
    rdbOpc1->setChecked(true);
    opcaoData(false);
    for (QRadioButton *r : {rdbOpc1, rdbOpc2, rdbOpc3, rdbOpc4, rdbOpc5})
        connect(r, &QRadioButton::clicked, this, [this, r] { opcaoData(r == rdbOpc5); });
    connect(btnPesquisarData, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { PesquisaLancamentos(true, false); }); });
    setDataset(&adoqryFiscalEntradas);
    model()->setColumns({{u"DATA"_s, u"Data"_s},
                         {u"CFOP"_s, u"CFOP"_s},
                         {u"DOC"_s, u"Núm.NF"_s},
                         {u"RAZAO_SOCIAL"_s, u"Razão Social"_s},
                         {u"CNPJ"_s, u"CNPJ"_s},
                         {u"SUB_TOTAL"_s, u"Vlr.Contábil"_s},
                         {u"BASE_ICMS"_s, u"Base Calc."_s},
                         {u"VR_ICMS_IT"_s, u"Vr.ICMS"_s},
                         {u"ISENTA_0"_s, u"Isentas"_s},
                         {u"ISENTA"_s, u"Outras"_s}});
    montaDetalhe();
    rebindAction(actAlterar, &TfrmAjustaFiscalEntradas::actAlterarExecute);
    rebindAction(actSalvar, &TfrmAjustaFiscalEntradas::actSalvarExecute);
    rebindAction(actCancelar, &TfrmAjustaFiscalEntradas::actCancelarExecute);
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            PesquisaLancamentos(false, false);
            opcaoData(rdbOpc5->isChecked());
        });
    });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tbsDetalhe && !editando_)
            ui::guarded([this] { AbreLancamento(); });
    });
}

TfrmAjustaFiscalEntradas::~TfrmAjustaFiscalEntradas()
{
    dbGridMain->setModel(nullptr);
}

void TfrmAjustaFiscalEntradas::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *campos = new QGridLayout;
    const auto edit = [this](const char *nome, bool leitura = false) {
        auto *e = new QLineEdit(tbsDetalhe);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(leitura);
        return e;
    };
    edtDtEmissao = edit("edtDtEmissao");
    edtDtSaida = edit("edtDtSaida");
    edtDtEntrada = edit("edtDtEntrada");
    edtEspecie = edit("edtEspecie");
    edtSerie = edit("edtSerie");
    edtModelo = edit("edtModelo");
    edtCFOP = edit("edtCFOP");
    edtNotaFiscal = edit("edtNotaFiscal", true);
    edtParte = edit("edtParte", true);
    for (QLineEdit *d : {edtDtEmissao, edtDtSaida, edtDtEntrada})
        d->setInputMask(u"99/99/99;_"_s);
    const struct {
        const char16_t *rotulo;
        QLineEdit *campo;
    } linhas[] = {{u"Dt. Emissão", edtDtEmissao}, {u"Dt. Saida", edtDtSaida},
                  {u"Dt. Entrada", edtDtEntrada}, {u"Espécie", edtEspecie},
                  {u"Série", edtSerie},           {u"Modelo", edtModelo},
                  {u"C.F.O.P.", edtCFOP},         {u"Nota Fiscal ", edtNotaFiscal},
                  {u"Cliente", edtParte}};
    int n = 0;
    for (const auto &l : linhas) {
        campos->addWidget(new QLabel(QString::fromUtf16(l.rotulo), tbsDetalhe), n / 3, (n % 3) * 2);
        campos->addWidget(l.campo, n / 3, (n % 3) * 2 + 1);
        ++n;
    }
    layout->addLayout(campos);
    auto *grupo = new QGroupBox(u"Totais do Lançamento"_s, tbsDetalhe);
    auto *totais = new QHBoxLayout(grupo);
    const char16_t *titulos[5] = {u"Vlr.Contábil", u"Base de Cálculo", u"Vlr.ICMS", u"Isentas",
                                  u"Outras"};
    for (int i = 0; i < 5; ++i) {
        totais->addWidget(new QLabel(QString::fromUtf16(titulos[i]), grupo));
        edtTotais[i] = new QLineEdit(grupo);
        edtTotais[i]->setObjectName(u"edtTotal%1"_s.arg(i));
        edtTotais[i]->setReadOnly(true);
        edtTotais[i]->setAlignment(Qt::AlignRight);
        totais->addWidget(edtTotais[i]);
    }
    layout->addWidget(grupo);
    wwdbgrdItens = new QTableWidget(0, 8, tbsDetalhe);
    wwdbgrdItens->setObjectName(u"wwdbgrdItens"_s);
    wwdbgrdItens->setHorizontalHeaderLabels({u"Produto"_s, u"Valor Contábil"_s, u"Aliq.ICMS"_s,
                                             u"Base de Cálculo"_s, u"Vlr.ICMS"_s, u"Isentas"_s,
                                             u"Outras"_s, u"CFOP"_s});
    wwdbgrdItens->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(new QLabel(u"Itens da NF"_s, tbsDetalhe));
    layout->addWidget(wwdbgrdItens, 1);
    connect(wwdbgrdItens, &QTableWidget::cellChanged, this, [this] {
        if (!mostrando_ && editando_ && !TotalizaItens())
            mostraTotais();
    });
}

void TfrmAjustaFiscalEntradas::opcaoData(bool dataBase)
{
    edtTxtPesquisa->setVisible(!dataBase);
    edtTxtPesquisa->setEnabled(!dataBase);
    for (QWidget *w :
         {static_cast<QWidget *>(dtpDataBase), static_cast<QWidget *>(btnPesquisarData),
          pnlPesquisa->findChild<QWidget *>(u"lblDtBase"_s)})
        if (w)
            w->setVisible(dataBase);
    (dataBase ? static_cast<QWidget *>(dtpDataBase) : edtTxtPesquisa)->setFocus();
}

void TfrmAjustaFiscalEntradas::FormShow()
{
    setRoutine(u"Nota Fiscal"_s, 6, 2);
    TfrmTempManut::FormShow();
    actNovo->setVisible(false);
    actNovo->setEnabled(false);
    actExcluir->setVisible(false);
    actExcluir->setEnabled(false);
    PesquisaLancamentos(false, true);
}

void TfrmAjustaFiscalEntradas::PesquisaLancamentos(bool filtro, bool somenteSemData)
{
    const OpcaoPesquisaLivro opcao = rdbOpc2->isChecked()   ? OpcaoPesquisaLivro::Documento
                                     : rdbOpc3->isChecked() ? OpcaoPesquisaLivro::CFOP
                                     : rdbOpc4->isChecked() ? OpcaoPesquisaLivro::CNPJ
                                     : rdbOpc5->isChecked() ? OpcaoPesquisaLivro::Data
                                                            : OpcaoPesquisaLivro::Parte;
    const invoicing::ConsultaRegistro c = PesquisaLancamentosFiscais(
        db::currentCompany(), filtro, opcao, edtTxtPesquisa->text(), ckbPorSemelhanca->isChecked(),
        dtpDataBase->date(), somenteSemData);
    adoqryFiscalEntradas.Close();
    adoqryFiscalEntradas.setSql(c.sql);
    adoqryFiscalEntradas.setParams(c.params);
    adoqryFiscalEntradas.Open();
    // The sums come back untyped: the book's money columns show two decimals.
    for (const char16_t *c : {u"SUB_TOTAL", u"BASE_ICMS", u"VR_ICMS_IT", u"ISENTA", u"ISENTA_0"})
        if (db::Field *f = adoqryFiscalEntradas.FindField(QString::fromUtf16(c)))
            f->SetDisplayFormat(u"#,##0.00"_s);
}

void TfrmAjustaFiscalEntradas::AbreLancamento()
{
    atual_ = {};
    if (adoqryFiscalEntradas.Active() && !adoqryFiscalEntradas.IsEmpty()) {
        const auto campo = [this](const char16_t *nome) {
            return adoqryFiscalEntradas.FieldByName(QString::fromUtf16(nome)).AsInteger();
        };
        LeLancamentoAjusteFiscal(db_, db::currentCompany(), campo(u"COD_DIV"), campo(u"COD_FORN"),
                                 campo(u"LANC"), campo(u"DOC"), atual_);
    }
    mostraLancamento();
}

void TfrmAjustaFiscalEntradas::mostraLancamento()
{
    mostrando_ = true;
    edtDtEmissao->setText(textoData(atual_.DT_EMISSAO));
    edtDtSaida->setText(textoData(atual_.DT_SAIDA));
    edtDtEntrada->setText(textoData(atual_.DATA));
    edtEspecie->setText(atual_.ESPECIE);
    edtSerie->setText(atual_.SERIE);
    edtModelo->setText(atual_.MODELO);
    edtCFOP->setText(atual_.CFOP);
    edtNotaFiscal->setText(atual_.DOC ? QString::number(atual_.DOC) : QString());
    edtParte->setText(atual_.COD_FORN ? QString::number(atual_.COD_FORN) : QString());
    wwdbgrdItens->setRowCount(int(atual_.itens.size()));
    for (int i = 0; i < atual_.itens.size(); ++i) {
        const ItemAjusteFiscal &it = atual_.itens[i];
        const QString textos[] = {it.DESCRICAO,
                                  formatFloat(it.VR_LV_CONTABIL, 2, false),
                                  formatFloat(it.ICMS, 2, false),
                                  formatFloat(it.VR_LV_BASE_CALC_ICMS, 2, false),
                                  formatFloat(it.VR_LV_ICMS, 2, false),
                                  formatFloat(it.VR_LV_ISENTAS, 2, false),
                                  formatFloat(it.VR_LV_OUTRAS, 2, false),
                                  it.CFOP_NFE};
        for (int c = cProduto; c <= cCfop; ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (c != cProduto && editando_)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (c != cProduto && c != cCfop)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            wwdbgrdItens->setItem(i, c, item);
        }
    }
    mostrando_ = false;
    mostraTotais();
}

void TfrmAjustaFiscalEntradas::mostraTotais()
{
    const double v[5] = {atual_.totais.contabil, atual_.totais.base, atual_.totais.icms,
                         atual_.totais.isentas, atual_.totais.outras};
    for (int i = 0; i < 5; ++i)
        edtTotais[i]->setText(formatFloat(v[i], 2, false));
}

void TfrmAjustaFiscalEntradas::leTela()
{
    atual_.DT_EMISSAO = leData(edtDtEmissao->text());
    atual_.DT_SAIDA = leData(edtDtSaida->text());
    atual_.DATA = leData(edtDtEntrada->text());
    atual_.ESPECIE = edtEspecie->text().toUpper();
    atual_.SERIE = edtSerie->text().toUpper();
    atual_.MODELO = edtModelo->text().toUpper();
    atual_.CFOP = edtCFOP->text();
    for (int i = 0; i < atual_.itens.size() && i < wwdbgrdItens->rowCount(); ++i) {
        ItemAjusteFiscal &it = atual_.itens[i];
        const auto valor = [this, i](int c) {
            return TextoParaValor(wwdbgrdItens->item(i, c)->text());
        };
        it.VR_LV_CONTABIL = valor(cContabil);
        it.ICMS = valor(cAliq);
        it.VR_LV_BASE_CALC_ICMS = valor(cBase);
        it.VR_LV_ICMS = valor(cIcms);
        it.VR_LV_ISENTAS = valor(cIsentas);
        it.VR_LV_OUTRAS = valor(cOutras);
        it.CFOP_NFE = wwdbgrdItens->item(i, cCfop)->text();
    }
}

bool TfrmAjustaFiscalEntradas::TotalizaItens()
{
    leTela();
    TotaisLivroEntrada totais;
    QString erro;
    if (!purchasing::TotalizaItens(atual_.itens, totais, erro)) {
        MensagemSistema(erro, u"E"_s);
        return false;
    }
    atual_.totais = totais;
    mostraTotais();
    return true;
}

void TfrmAjustaFiscalEntradas::actAlterarExecute()
{
    if (!browseMode() || !adoqryFiscalEntradas.Active() || adoqryFiscalEntradas.IsEmpty())
        return;
    AbreLancamento();
    editando_ = true;
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    pgcPrincipal->blockSignals(false);
    dbGridMain->setEnabled(false);
    SetBrowseMode(false);
    mostraLancamento();
    setStatus(u"Alterar"_s);
}

void TfrmAjustaFiscalEntradas::voltaLista(const QString &status)
{
    editando_ = false;
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    setStatus(status);
    if (edtTxtPesquisa->isEnabled())
        edtTxtPesquisa->setFocus();
}

void TfrmAjustaFiscalEntradas::actSalvarExecute()
{
    if (!editando_ || !TotalizaItens())
        return;
    QString campo;
    const QString recusa = ValidaDatas(atual_, campo);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        (campo == u"DATA"_s ? edtDtEntrada : edtDtSaida)->setFocus();
        return;
    }
    try {
        GravaAjusteFiscal(db_, atual_);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        return;
    }
    voltaLista(u"Gravado"_s);
    const int linha = adoqryFiscalEntradas.RecNo();
    PesquisaLancamentos(!ckbTodosRegistros->isChecked(), false);
    adoqryFiscalEntradas.SetRecNo(linha);
}

void TfrmAjustaFiscalEntradas::actCancelarExecute()
{
    if (!editando_)
        return;
    voltaLista(u"Cancelado"_s);
    AbreLancamento();
}

} // namespace tarvo::purchasing
