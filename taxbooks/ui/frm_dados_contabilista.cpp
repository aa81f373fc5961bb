#include "taxbooks/ui/frm_dados_contabilista.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/file_picker.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {

const QStringList &titulosGrade()
{
    static const QStringList t{u"CRC"_s,    u"Contabilista"_s, u"CPF"_s,    u"CNPJ"_s,
                               u"CEP"_s,    u"Endereço"_s,     u"Número"_s, u"Complemento"_s,
                               u"Bairro"_s, u"Telefone"_s,     u"Fax"_s,    u"Email"_s,
                               u"Cidade"_s};
    return t;
}

// Only the digits 0-9 may be typed.
void soDigitos(QLineEdit *e, int maximo)
{
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maximo)), e));
}

} // namespace

QString TfrmDadosContabilista::Caption()
{
    return u":: Dados do Contabilista ::"_s;
}

TfrmDadosContabilista::TfrmDadosContabilista(QWidget *parent)
    : TfrmDadosContabilista(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmDadosContabilista::TfrmDadosContabilista(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmDadosContabilista"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    const auto acao = [this, barra](const QString &nome, const QString &texto) {
        auto *a = new QAction(texto, this);
        a->setObjectName(nome);
        barra->addAction(a);
        return a;
    };
    actNovo = acao(u"actNovo"_s, u"Novo"_s);
    actAlterar = acao(u"actAlterar"_s, u"Alterar"_s);
    actSalvar = acao(u"actSalvar"_s, u"Salvar"_s);
    actCancelar = acao(u"actCancelar"_s, u"Cancelar"_s);
    actExcluir = acao(u"actExcluir"_s, u"Excluir"_s);
    layout->addWidget(barra);
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    grdDados = new QTableWidget(0, int(titulosGrade().size()), this);
    grdDados->setObjectName(u"grdDados"_s);
    grdDados->setHorizontalHeaderLabels(titulosGrade());
    grdDados->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pgcPrincipal->addTab(grdDados, u"Lista"_s);
    pgcPrincipal->addTab(criaDetalhe(), u"Detalhe"_s);
    layout->addWidget(pgcPrincipal, 1);
    connect(actNovo, &QAction::triggered, this, [this] { actNovoExecute(); });
    connect(actAlterar, &QAction::triggered, this, [this] { actAlterarExecute(); });
    connect(actSalvar, &QAction::triggered, this, [this] { actSalvarExecute(); });
    connect(actCancelar, &QAction::triggered, this, [this] { actCancelarExecute(); });
    connect(actExcluir, &QAction::triggered, this, [this] { actExcluirExecute(); });
    connect(grdDados, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (!editando_ && linha >= 0 && linha < lista_.size())
            mostra(lista_[linha]);
    });
    connect(dblckcbbCidade, &QComboBox::currentIndexChanged, this, [this] { mostraUF(); });
    connect(DBECNPJCONTABILIDADE, &QLineEdit::editingFinished, this, [this] {
        if (editando_)
            DBECNPJCONTABILIDADEExit();
    });
    connect(DBECPF, &QLineEdit::editingFinished, this, [this] {
        if (editando_)
            DBECPFExit();
    });
    habilita(false);
}

TfrmDadosContabilista::~TfrmDadosContabilista()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QLineEdit *TfrmDadosContabilista::campo(QWidget *parent, const QString &nome, int maximo)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setMaxLength(maximo);
    return e;
}

QWidget *TfrmDadosContabilista::criaDetalhe()
{
    auto *pagina = new QWidget(this);
    auto *g = new QGridLayout(pagina);
    DBENOME = campo(pagina, u"DBENOME"_s, 50);
    DBECPF = campo(pagina, u"DBECPF"_s, 14);
    soDigitos(DBECPF, 14);
    DBECNPJCONTABILIDADE = campo(pagina, u"DBECNPJCONTABILIDADE"_s, 14);
    soDigitos(DBECNPJCONTABILIDADE, 14);
    DBECRC = campo(pagina, u"DBECRC"_s, 15);
    DBEENDERECO = campo(pagina, u"DBEENDERECO"_s, 60);
    DBENUMERO = campo(pagina, u"DBENUMERO"_s, 6);
    soDigitos(DBENUMERO, 6);
    DBECOMPLEMENTO = campo(pagina, u"DBECOMPLEMENTO"_s, 60);
    DBEBAIRRO = campo(pagina, u"DBEBAIRRO"_s, 40);
    dblckcbbCidade = new QComboBox(pagina);
    dblckcbbCidade->setObjectName(u"dblckcbbCidade"_s);
    dblckcbbCidade->setMinimumWidth(200);
    edtUF = campo(pagina, u"edtUF"_s, 2);
    edtUF->setReadOnly(true);
    edtUF->setMaximumWidth(50);
    DBECEP = campo(pagina, u"DBECEP"_s, 8);
    DBETELEFONE = campo(pagina, u"DBETELEFONE"_s, 11);
    soDigitos(DBETELEFONE, 11);
    DBEFAX = campo(pagina, u"DBEFAX"_s, 15);
    DBEEMAIL = campo(pagina, u"DBEEMAIL"_s, 80);
    DBEPATH_ARQUIVO = campo(pagina, u"DBEPATH_ARQUIVO"_s, 250);
    DBEPATH_ARQUIVO_SPED_FISCAL = campo(pagina, u"DBEPATH_ARQUIVO_SPED_FISCAL"_s, 250);
    const struct {
        const char *rotulo;
        QWidget *w;
        int linha, coluna;
    } campos[] = {{"Nome Contabilista", DBENOME, 0, 0},
                  {"CRC", DBECRC, 0, 2},
                  {"CPF", DBECPF, 1, 0},
                  {"CNPJ Escritório Contabilidade", DBECNPJCONTABILIDADE, 1, 2},
                  {"Endereço", DBEENDERECO, 2, 0},
                  {"Número", DBENUMERO, 2, 2},
                  {"Complemento", DBECOMPLEMENTO, 3, 0},
                  {"Bairro", DBEBAIRRO, 3, 2},
                  {"Cidade", dblckcbbCidade, 4, 0},
                  {"UF", edtUF, 4, 2},
                  {"CEP", DBECEP, 5, 0},
                  {"Telefone", DBETELEFONE, 5, 2},
                  {"FAX", DBEFAX, 6, 0},
                  {"Email", DBEEMAIL, 6, 2}};
    for (const auto &c : campos) {
        g->addWidget(new QLabel(QString::fromUtf8(c.rotulo), pagina), c.linha, c.coluna);
        g->addWidget(c.w, c.linha, c.coluna + 1);
    }
    int linha = 7;
    for (QLineEdit *e : {DBEPATH_ARQUIVO, DBEPATH_ARQUIVO_SPED_FISCAL}) {
        auto *b = new QToolButton(pagina);
        b->setObjectName(u"btn"_s + e->objectName());
        b->setText(u"..."_s);
        connect(b, &QToolButton::clicked, this, [this, e] { escolhePasta(e); });
        auto *h = new QHBoxLayout;
        h->addWidget(e, 1);
        h->addWidget(b);
        g->addWidget(
            new QLabel(e == DBEPATH_ARQUIVO ? u"EFD Contribuições"_s : u"SPED Fiscal"_s, pagina),
            linha, 0);
        g->addLayout(h, linha++, 1, 1, 3);
    }
    g->setRowStretch(linha, 1);
    return pagina;
}

void TfrmDadosContabilista::escolhePasta(QLineEdit *edit)
{
    ui::PedidoArquivo p;
    p.tipo = ui::PedidoArquivo::Tipo::Pasta;
    p.inicio = edit->text();
    const QString pasta = ui::EscolheArquivo(p);
    if (!pasta.isEmpty())
        edit->setText(pasta);
}

void TfrmDadosContabilista::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TfrmDadosContabilista::FormShow()
{
    dblckcbbCidade->clear();
    dblckcbbCidade->addItem(QString(), 0);
    QSqlQuery q = db_.exec(u"SELECT COD_CID, DESCRICAO, UF FROM TCIDADES WHERE COD_EMP = ?"
                           " ORDER BY DESCRICAO"_s,
                           {db::currentCompany()});
    while (q.next())
        dblckcbbCidade->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    carregaLista();
    pgcPrincipal->setCurrentIndex(0);
}

void TfrmDadosContabilista::carregaLista()
{
    lista_ = efd::listaContabilistas(db_, db::currentCompany());
    grdDados->setRowCount(int(lista_.size()));
    for (int i = 0; i < lista_.size(); ++i) {
        const efd::DadosContabilista &d = lista_[i];
        const int cidade = dblckcbbCidade->findData(d.codCid);
        const QStringList valores{d.crc,
                                  d.nome,
                                  d.cpf,
                                  d.cnpj,
                                  d.cep,
                                  d.endereco,
                                  d.numero,
                                  d.complemento,
                                  d.bairro,
                                  d.telefone,
                                  d.fax,
                                  d.email,
                                  cidade > 0 ? dblckcbbCidade->itemText(cidade) : QString()};
        for (int c = 0; c < valores.size(); ++c)
            grdDados->setItem(i, c, new QTableWidgetItem(valores[c]));
    }
    if (!lista_.isEmpty()) {
        grdDados->setCurrentCell(0, 0);
        mostra(lista_.first());
    }
}

void TfrmDadosContabilista::mostra(const efd::DadosContabilista &d)
{
    DBENOME->setText(d.nome);
    DBECRC->setText(d.crc);
    DBECPF->setText(d.cpf);
    DBECNPJCONTABILIDADE->setText(d.cnpj);
    DBEENDERECO->setText(d.endereco);
    DBENUMERO->setText(d.numero);
    DBECOMPLEMENTO->setText(d.complemento);
    DBEBAIRRO->setText(d.bairro);
    dblckcbbCidade->setCurrentIndex(std::max(0, dblckcbbCidade->findData(d.codCid)));
    DBECEP->setText(d.cep);
    DBETELEFONE->setText(d.telefone);
    DBEFAX->setText(d.fax);
    DBEEMAIL->setText(d.email);
    DBEPATH_ARQUIVO->setText(d.pathArquivo);
    DBEPATH_ARQUIVO_SPED_FISCAL->setText(d.pathArquivoSpedFiscal);
    mostraUF();
}

void TfrmDadosContabilista::mostraUF()
{
    const int cidade = dblckcbbCidade->currentData().toInt();
    edtUF->setText(cidade > 0 ? db_.scalar(u"SELECT UF FROM TCIDADES WHERE COD_EMP = ? AND"
                                           " COD_CID = ?"_s,
                                           {db::currentCompany(), cidade})
                                    .toString()
                                    .trimmed()
                              : QString());
}

efd::DadosContabilista TfrmDadosContabilista::leCampos() const
{
    efd::DadosContabilista d;
    d.empresa = db::currentCompany();
    d.nome = DBENOME->text().trimmed();
    d.crc = DBECRC->text().trimmed();
    d.cpf = DBECPF->text().trimmed();
    d.cnpj = DBECNPJCONTABILIDADE->text().trimmed();
    d.endereco = DBEENDERECO->text();
    d.numero = DBENUMERO->text();
    d.complemento = DBECOMPLEMENTO->text();
    d.bairro = DBEBAIRRO->text();
    d.codCid = dblckcbbCidade->currentData().toInt();
    d.cep = DBECEP->text();
    d.telefone = DBETELEFONE->text();
    d.fax = DBEFAX->text();
    d.email = DBEEMAIL->text();
    d.pathArquivo = DBEPATH_ARQUIVO->text();
    d.pathArquivoSpedFiscal = DBEPATH_ARQUIVO_SPED_FISCAL->text();
    return d;
}

void TfrmDadosContabilista::habilita(bool edicao)
{
    editando_ = edicao;
    actNovo->setEnabled(!edicao);
    actAlterar->setEnabled(!edicao);
    actExcluir->setEnabled(!edicao);
    actSalvar->setEnabled(edicao);
    actCancelar->setEnabled(edicao);
    for (QLineEdit *e : pgcPrincipal->widget(1)->findChildren<QLineEdit *>())
        if (e != edtUF)
            e->setReadOnly(!edicao);
    dblckcbbCidade->setEnabled(edicao);
}

void TfrmDadosContabilista::actNovoExecute()
{
    crcAnterior_.clear();
    mostra(efd::DadosContabilista{});
    habilita(true);
    pgcPrincipal->setCurrentIndex(1);
    DBENOME->setFocus();
}

void TfrmDadosContabilista::actAlterarExecute()
{
    const int linha = grdDados->currentRow();
    if (linha < 0 || linha >= lista_.size())
        return;
    crcAnterior_ = lista_[linha].crc;
    mostra(lista_[linha]);
    habilita(true);
    pgcPrincipal->setCurrentIndex(1);
}

void TfrmDadosContabilista::actCancelarExecute()
{
    habilita(false);
    carregaLista();
    pgcPrincipal->setCurrentIndex(0);
}

bool TfrmDadosContabilista::DBECNPJCONTABILIDADEExit()
{
    const QString m = efd::ValidaCNPJContabilidade(DBECNPJCONTABILIDADE->text());
    if (m.isEmpty() || !editando_)
        return true;
    MensagemSistema(m, u"E"_s);
    DBECNPJCONTABILIDADE->setText(DBECNPJCONTABILIDADE->text().trimmed());
    DBECNPJCONTABILIDADE->setFocus();
    return false;
}

bool TfrmDadosContabilista::DBECPFExit()
{
    const QString m = efd::ValidaCPFContabilista(DBECPF->text());
    if (m.isEmpty() || !editando_)
        return true;
    MensagemSistema(m, u"E"_s);
    DBECPF->setFocus();
    return false;
}

bool TfrmDadosContabilista::actSalvarExecute()
{
    if (!editando_)
        return false;
    const efd::DadosContabilista d = leCampos();
    if (const auto recusa = efd::ValidaDadosContabilista(d)) {
        MensagemSistema(recusa->mensagem, recusa->tipo);
        const QString nome =
            recusa->campo == u"CNPJ" ? u"DBECNPJCONTABILIDADE"_s : u"DBE"_s + recusa->campo;
        if (auto *w = findChild<QWidget *>(nome))
            w->setFocus();
        return false;
    }
    const QString outro = efd::VerificaCPFDuplicado(db_, d.empresa, d.cpf, d.crc);
    if (!outro.isEmpty() && !ConfirmacaoSistema(efd::perguntaCPFDuplicado(outro), u"N"_s))
        return false;
    try {
        efd::GravaContabilista(db_, d, crcAnterior_);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return false;
    }
    habilita(false);
    carregaLista();
    pgcPrincipal->setCurrentIndex(0);
    return true;
}

void TfrmDadosContabilista::actExcluirExecute()
{
    const int linha = grdDados->currentRow();
    if (linha < 0 || linha >= lista_.size())
        return;
    if (!ConfirmacaoSistema(u"Confirma a exclusão do registro?"_s, u"N"_s))
        return;
    try {
        efd::ExcluiContabilista(db_, db::currentCompany(), lista_[linha].crc);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    carregaLista();
}

} // namespace tarvo::taxbooks
