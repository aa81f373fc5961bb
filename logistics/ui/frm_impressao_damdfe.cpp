#include "logistics/ui/frm_impressao_damdfe.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/report/ui/report_printer.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/impressao_damdfe.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

int empresaAtual()
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

const char *const kColunas[][2] = {{"MDFE_NUM", "MDFe"}, {"VEICULO", "Véiculo"},
                                   {"PLACA", "Placa"},   {"ITINERARIO", "Itinerário"},
                                   {"DATA", "Data"},     {"TIPO_EMISSAO", "Emissão"}};

QLineEdit *campo(QWidget *parent, const char *nome, int largura)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMinimumWidth(largura);
    return e;
}

} // namespace

TfrmImpressaoDAMDFe::TfrmImpressaoDAMDFe(QWidget *parent)
    : TfrmImpressaoDAMDFe(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmImpressaoDAMDFe::Impressora &TfrmImpressaoDAMDFe::impressora()
{
    static Impressora saida = [](const report::Document &damdfe, bool dialogo) {
        if (!dialogo) {
            report::printDocument(damdfe);
            return true;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(u"DAMDFE"_s);
        QPrintDialog dialog(&printer);
        dialog.setWindowTitle(u"Imprimir"_s);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        report::printDocument(damdfe, printer);
        return true;
    };
    return saida;
}

TfrmImpressaoDAMDFe::TfrmImpressaoDAMDFe(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmImpressaoDAMDFe"_s);
    setWindowTitle(u":: Impressão DAMDFe ::"_s);
    actImprimir = tlbButton->addAction(u"Imprimir"_s);
    actImprimir->setObjectName(u"actImprimir"_s);
    actTela = tlbButton->addAction(u"Tela"_s);
    actTela->setObjectName(u"actTela"_s);

    cbxEmpresa = new QComboBox(body());
    cbxEmpresa->setObjectName(u"cbxEmpresa"_s);
    cbxEmpresa->setMinimumWidth(220);
    cbxFilial = new QComboBox(body());
    cbxFilial->setObjectName(u"cbxFilial"_s);
    cbxFilial->setMinimumWidth(220);
    rbImpressao = new QRadioButton(u"Impressão"_s, body());
    rbImpressao->setObjectName(u"rbImpressao"_s);
    rbImpressao->setChecked(true);
    rbReimpressao = new QRadioButton(u"Reimpressão"_s, body());
    rbReimpressao->setObjectName(u"rbReimpressao"_s);
    chkImpressaoIndividual = new QCheckBox(u"Impressão Individual"_s, body());
    chkImpressaoIndividual->setObjectName(u"chkImpressaoIndividual"_s);
    mskDataInicial = campo(body(), "mskDataInicial", 80);
    mskDataFinal = campo(body(), "mskDataFinal", 80);
    for (QLineEdit *d : {mskDataInicial, mskDataFinal})
        d->setInputMask(u"99/99/99;_"_s);
    edtNumeroInicial = campo(body(), "edtNumeroInicial", 90);
    edtNumeroFinal = campo(body(), "edtNumeroFinal", 90);
    edtSerie = campo(body(), "edtSerie", 50);
    for (QLineEdit *n : {edtNumeroInicial, edtNumeroFinal})
        n->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), n));
    btnPesquisar = new QPushButton(u"Pesquisar"_s, body());
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnLimpar = new QPushButton(u"Limpar Filtros"_s, body());
    btnLimpar->setObjectName(u"btnLimpar"_s);
    edtTotal = campo(body(), "edtTotal", 60);
    edtTotal->setReadOnly(true);

    auto *filtros = new QGridLayout;
    const QStringList titulos{u"Empresa"_s,    u"Filial"_s,         u"Data Inicial"_s,
                              u"Data Final"_s, u"Número Inicial"_s, u"Número Final"_s,
                              u"Série"_s};
    QWidget *const campos[] = {cbxEmpresa,       cbxFilial,      mskDataInicial, mskDataFinal,
                               edtNumeroInicial, edtNumeroFinal, edtSerie};
    for (int i = 0; i < titulos.size(); ++i) {
        filtros->addWidget(new QLabel(titulos[i], body()), (i / 4) * 2, i % 4);
        filtros->addWidget(campos[i], (i / 4) * 2 + 1, i % 4);
    }
    auto *tipo = new QHBoxLayout;
    tipo->addWidget(new QLabel(u"Tipo"_s, body()));
    tipo->addWidget(rbImpressao);
    tipo->addWidget(rbReimpressao);
    tipo->addWidget(chkImpressaoIndividual);
    tipo->addStretch(1);
    tipo->addWidget(btnPesquisar);
    tipo->addWidget(btnLimpar);

    modelo_ = new QStandardItemModel(0, 6, this);
    for (int c = 0; c < 6; ++c)
        modelo_->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(kColunas[c][1]));
    dbgMDFes = new QTableView(body());
    dbgMDFes->setObjectName(u"dbgMDFes"_s);
    dbgMDFes->setModel(modelo_);
    dbgMDFes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgMDFes->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgMDFes->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgMDFes->horizontalHeader()->setStretchLastSection(true);
    auto *total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(new QLabel(u"Total de MDFes para impressão"_s, body()));
    total->addWidget(edtTotal);

    auto *principal = new QVBoxLayout(body());
    principal->addLayout(filtros);
    principal->addLayout(tipo);
    principal->addWidget(dbgMDFes, 1);
    principal->addLayout(total);

    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    connect(btnLimpar, &QPushButton::clicked, this, [this] { btnLimparClick(); });
    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    connect(actTela, &QAction::triggered, this,
            [this] { ui::guarded([this] { actTelaExecute(); }); });
    connect(edtNumeroInicial, &QLineEdit::textEdited, edtNumeroFinal, &QLineEdit::setText);
    connect(cbxFilial, &QComboBox::currentIndexChanged, this, [this] {
        ui::guarded([this] {
            btnPesquisarClick();
            carregaParametros();
        });
    });
}

void TfrmImpressaoDAMDFe::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

void TfrmImpressaoDAMDFe::FormShow()
{
    const QSignalBlocker bloqueio(cbxFilial);
    // Only the current company: printing marks that company's manifests.
    const int empresa = empresaAtual();
    cbxEmpresa->clear();
    const QString nome =
        db_.scalar(u"SELECT RAZAO_SOCIAL FROM TEMPRESA WHERE COD_EMP = ?"_s, {empresa}).toString();
    cbxEmpresa->addItem(QString::number(empresa) + u" - "_s + nome, empresa);
    cbxEmpresa->setEnabled(false);
    cbxFilial->clear();
    const app::LookupScope escopo = app::lookupScope(db_, empresa, usuarioAtual().userCode);
    for (const app::LookupItem &item : app::ComboFiliais(db_, escopo, false))
        cbxFilial->addItem(item.text, item.code);
    const int padrao = db_.scalar(u"SELECT COD_DIV_PADRAO FROM NFE_STATUS"_s).toInt();
    const int indice = cbxFilial->findData(padrao);
    cbxFilial->setCurrentIndex(indice >= 0 ? indice : (cbxFilial->count() > 0 ? 0 : -1));
    carregaParametros();
    btnPesquisarClick();
    cbxEmpresa->setFocus();
}

int TfrmImpressaoDAMDFe::filialEscolhida() const
{
    return cbxFilial->currentData().toInt();
}

void TfrmImpressaoDAMDFe::carregaParametros()
{
    QSqlQuery q = db_.exec(u"SELECT TIPO_IMP_DAMDFE, PATH_LOGOTIPO FROM NFE_PARAMETROS"
                           " WHERE NFE_COD_DIV = ?"_s,
                           {filialEscolhida()});
    tipoImpressao_ = 0;
    logotipo_.clear();
    if (q.next()) {
        tipoImpressao_ = q.value(0).toInt();
        logotipo_ = q.value(1).toString();
    }
}

void TfrmImpressaoDAMDFe::btnPesquisarClick()
{
    FiltroDAMDFe f;
    f.reimpressao = rbReimpressao->isChecked();
    const std::optional<QDate> ini = lerDataBR(mskDataInicial->text());
    const std::optional<QDate> fim = lerDataBR(mskDataFinal->text());
    if (ini && fim) {
        f.inicio = *ini;
        f.fim = *fim;
    }
    f.numeroInicial = edtNumeroInicial->text();
    f.numeroFinal = edtNumeroFinal->text();
    f.serie = edtSerie->text();
    lista_ = ConsultaMDFesParaImpressao(db_, empresaAtual(), filialEscolhida(), f);
    modelo_->removeRows(0, modelo_->rowCount());
    for (qsizetype r = 0; r < lista_.rows.size(); ++r) {
        QList<QStandardItem *> linha;
        for (const auto &c : kColunas)
            linha << new QStandardItem(lista_.value(r, QString::fromLatin1(c[0])).toString());
        modelo_->appendRow(linha);
    }
    if (modelo_->rowCount() > 0)
        dbgMDFes->selectRow(0);
    edtTotal->setText(QString::number(lista_.rows.size()));
}

void TfrmImpressaoDAMDFe::btnLimparClick()
{
    for (QLineEdit *e : {mskDataInicial, mskDataFinal, edtNumeroInicial, edtNumeroFinal, edtSerie})
        e->clear();
}

bool TfrmImpressaoDAMDFe::imprimeLinha(int linha, bool tela, bool individual)
{
    const int empresa = empresaAtual();
    const int filial = filialEscolhida();
    const int numero = lista_.value(linha, u"MDFE_NUM"_s).toInt();
    const QString serie = lista_.value(linha, u"SERIE"_s).toString();
    const int romid = lista_.value(linha, u"ROMID"_s).toInt();
    db::RowSet dados;
    try {
        dados = DadosImpressaoDAMDFe(db_, empresa, filial, numero, serie, romid);
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao realizar pesquisa de MDFe para impressão individual! "
                        "Msg.Original: "_s +
                            e.message(),
                        u"E"_s);
        return false;
    }
    const report::Document doc =
        MontaDAMDFe(dados, {tipoImpressao_, EnderecoConsultaDAMDFe(), logotipo_});
    if (tela) {
        // The preview counts as the print: the first-print list drops the manifest.
        if (!marcaImpresso(numero, serie, romid))
            return false;
        report::ShowPreview(doc, windowTitle(), this);
        return true;
    }
    // Marked only once the print went out: a cancelled dialog leaves the manifest in the
    // first-print list, and so does a failed print (its error stops the run). One portrait
    // manifest goes through the print dialog; a run and landscape never do.
    if (!impressora()(doc, individual && tipoImpressao_ == 0))
        return true;
    return marcaImpresso(numero, serie, romid);
}

bool TfrmImpressaoDAMDFe::marcaImpresso(int numero, const QString &serie, int romid)
{
    try {
        MarcaDAMDFeImpresso(db_, empresaAtual(), filialEscolhida(), numero, serie, romid);
    } catch (const Error &e) {
        MensagemSistema(u"Ocorreu um erro ao atualizar status de impressão do DAMDFe! "
                        "Msg.Original: "_s +
                            e.message(),
                        u"E"_s);
        return false;
    }
    return true;
}

void TfrmImpressaoDAMDFe::actTelaExecute()
{
    if (lista_.rows.isEmpty()) {
        MensagemSistema(u"Efetue a pesquisa antes de realizar a impressão dos DAMDFes!"_s, u"I"_s);
        return;
    }
    const int linha = std::max(0, dbgMDFes->currentIndex().row());
    imprimeLinha(linha, true, true);
    btnPesquisarClick();
}

void TfrmImpressaoDAMDFe::actImprimirExecute()
{
    if (lista_.rows.isEmpty()) {
        MensagemSistema(u"Efetue a pesquisa antes de realizar a impressão dos DAMDFes!"_s, u"I"_s);
        return;
    }
    if (chkImpressaoIndividual->isChecked()) {
        imprimeLinha(std::max(0, dbgMDFes->currentIndex().row()), false, true);
        btnPesquisarClick();
        return;
    }
    if (!ConfirmacaoSistema(usuarioAtual().name.trimmed() +
                                u", deseja realmente imprimir TODOS os DAMDFEs?"_s,
                            u"N"_s))
        return;
    for (int linha = 0; linha < lista_.rows.size(); ++linha)
        if (!imprimeLinha(linha, false, false))
            return;
    btnPesquisarClick();
}

} // namespace tarvo::logistics
