#include "nfe/ui/frm_manifesto_nfe.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_web_browser_nfe.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/grid_defaults.h"
#include "nfe/danfe_nfe_proc.h"
#include "nfe/manifesto_nfe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace manifestoui {

QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

enum Exibicao { Todas, Baixadas, Manifestadas, Pendentes, Ignoradas };

QPushButton *botao(QWidget *pai, const char *nome, const char *texto, const char *dica = nullptr)
{
    auto *b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setObjectName(QLatin1String(nome));
    if (dica)
        b->setToolTip(QString::fromUtf8(dica));
    return b;
}

QString data(const QDateTime &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace manifestoui

using manifestoui::lit;

// The services' messages go to boxes; their progress to the window's list.
class TfrmManifestoNFe::Saida : public SaidaManifesto {
public:
    explicit Saida(TfrmManifestoNFe &janela) : janela_(janela) {}
    void mensagem(const QString &texto, char tipo) override
    {
        MensagemSistema(texto, QString(QLatin1Char(tipo)));
    }
    void linha(const QString &texto) override
    {
        janela_.ListBoxMensagens->addItem(texto);
        janela_.ListBoxMensagens->setCurrentRow(janela_.ListBoxMensagens->count() - 1);
        janela_.MemoMensagem->setPlainText(texto);
    }
    void limpa() override
    {
        janela_.ListBoxMensagens->clear();
        janela_.MemoMensagem->clear();
    }

private:
    TfrmManifestoNFe &janela_;
};

TfrmManifestoNFe::TfrmManifestoNFe(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), saida_(std::make_unique<Saida>(*this))
{
    setObjectName(QStringLiteral("frmManifestoNFe"));
    setWindowTitle(Caption());
    auto *corpo = new QVBoxLayout(body());
    auto *filtros = new QHBoxLayout;
    auto *grupoFilial = new QGroupBox(lit("Filial"), body());
    (new QVBoxLayout(grupoFilial))->addWidget(dblckFilial = new QComboBox(grupoFilial));
    dblckFilial->setObjectName(QStringLiteral("dblckFilial"));
    auto *periodo = new QGroupBox(lit("Período"), body());
    auto *p = new QHBoxLayout(periodo);
    wwdtpIni = new QDateEdit(QDate::currentDate(), periodo);
    wwdtpIni->setObjectName(QStringLiteral("wwdtpIni"));
    wwdtpFim = new QDateEdit(QDate::currentDate(), periodo);
    wwdtpFim->setObjectName(QStringLiteral("wwdtpFim"));
    for (QDateEdit *d : {wwdtpIni, wwdtpFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    p->addWidget(new QLabel(lit("De"), periodo));
    p->addWidget(wwdtpIni);
    p->addWidget(new QLabel(lit("à"), periodo));
    p->addWidget(wwdtpFim);
    auto *exibicao = new QGroupBox(lit("Exibição"), body());
    (new QVBoxLayout(exibicao))->addWidget(rgExibicao = new QComboBox(exibicao));
    rgExibicao->setObjectName(QStringLiteral("rgExibicao"));
    rgExibicao->addItems({lit("Todas"), lit("Baixadas"), lit("Manifestadas"),
                          lit("Pendentes de Manifestação"), lit("Ignoradas")});
    auto *tipoData = new QGroupBox(lit("Tipo data"), body());
    auto *t = new QHBoxLayout(tipoData);
    t->addWidget(rdbDtEmissao = new QRadioButton(lit("Data Emissão"), tipoData));
    t->addWidget(rdbDtManifesto = new QRadioButton(lit("Data Manifestação"), tipoData));
    rdbDtEmissao->setObjectName(QStringLiteral("rdbDtEmissao"));
    rdbDtManifesto->setObjectName(QStringLiteral("rdbDtManifesto"));
    rdbDtManifesto->setToolTip(lit("Disponível apenas para notas que NÃO foram ignoradas"));
    rdbDtEmissao->setChecked(true);
    auto *filtros2 = new QHBoxLayout;
    filtros->addWidget(grupoFilial, 1);
    filtros->addWidget(periodo);
    filtros2->addWidget(exibicao, 1);
    filtros2->addWidget(tipoData);
    corpo->addLayout(filtros);
    corpo->addLayout(filtros2);

    auto *barra = new QHBoxLayout;
    tlbObterNotas = manifestoui::botao(body(), "tlbObterNotas", "Obter Notas",
                                       "Obter novas notas emitidas contra a filial selecionada.");
    tlbPesquisar = manifestoui::botao(body(), "tlbPesquisar", "Pesquisar",
                                      "Pesquisa os registros existentes na base de dados, "
                                      "utilizando os parâmetros selecionados.");
    tlbManifestar = manifestoui::botao(body(), "tlbManifestar", "Manifestar");
    tlbDownload = manifestoui::botao(body(), "tlbDownload", "Download XML");
    tlbDANFE = manifestoui::botao(body(), "tlbDANFE", "DANFE");
    tlbConsultarSEFAZ = manifestoui::botao(body(), "tlbConsultarSEFAZ", "Consultar no SEFAZ");
    tlbIgnorarNFe = manifestoui::botao(body(), "tlbIgnorarNFe", "Ignorar NFe");
    for (QPushButton *b : {tlbObterNotas, tlbPesquisar, tlbManifestar, tlbDownload, tlbDANFE,
                           tlbConsultarSEFAZ, tlbIgnorarNFe})
        barra->addWidget(b);
    barra->addStretch(1);
    corpo->addLayout(barra);

    wwDBGrid1 = new QTableWidget(body());
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    // Its many columns scroll: the window stays beside the main tree.
    ui::scrollsInsteadOfGrowing(wwDBGrid1);
    const QStringList titulos{lit("Dt. Emissão"),    lit("NF"),
                              lit("Série"),          lit("Chave Acesso"),
                              lit("CNPJ"),           lit("IE"),
                              lit("Cliente"),        lit("Valor NF"),
                              lit("Manifestada"),    lit("Tipo Manifesto"),
                              lit("Usuário Manifesto"), lit("Data Manifesto"),
                              lit("Baixada"),        lit("Usuário Download"),
                              lit("Data download")};
    wwDBGrid1->setColumnCount(int(titulos.size()));
    wwDBGrid1->setHorizontalHeaderLabels(titulos);
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGrid1->setSortingEnabled(false);
    corpo->addWidget(wwDBGrid1, 3);

    auto *progresso = new QHBoxLayout;
    ListBoxMensagens = new QListWidget(body());
    ListBoxMensagens->setObjectName(QStringLiteral("ListBoxMensagens"));
    MemoMensagem = new QPlainTextEdit(body());
    MemoMensagem->setObjectName(QStringLiteral("MemoMensagem"));
    MemoMensagem->setReadOnly(true);
    progresso->addWidget(ListBoxMensagens, 2);
    progresso->addWidget(MemoMensagem, 1);
    corpo->addLayout(progresso, 1);

    dblckFilial->addItem(QString(), 0);
    QSqlQuery q = db_.exec(lit("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                               " ORDER BY COD_DIV"),
                           {db::currentCompany()});
    while (q.next())
        dblckFilial->addItem(lit("00") + q.value(0).toString() + lit("-") +
                                 q.value(1).toString().trimmed(),
                             q.value(0).toInt());
    dblckFilial->setCurrentIndex(dblckFilial->count() > 1 ? 1 : 0);
    dm_ = std::make_unique<TdmManifestoNFe>(db_, *saida_);
    escolhe_ = [this](int &tipo, QString &justificativa) {
        return PerguntaManifestacao(this, tipo, justificativa);
    };

    connect(tlbObterNotas, &QPushButton::clicked, this, [this] { actObterNotasExecute(); });
    connect(tlbPesquisar, &QPushButton::clicked, this, [this] { tlbPesquisarClick(); });
    connect(tlbManifestar, &QPushButton::clicked, this, [this] { actManifestarExecute(); });
    connect(tlbDownload, &QPushButton::clicked, this, [this] { actDownloadExecute(); });
    connect(tlbDANFE, &QPushButton::clicked, this, [this] { actImpDANFEExecute(); });
    connect(tlbConsultarSEFAZ, &QPushButton::clicked, this, [this] { actConsultarSEFAZExecute(); });
    connect(tlbIgnorarNFe, &QPushButton::clicked, this, [this] { actIgnorarNFeExecute(); });
    connect(rgExibicao, &QComboBox::activated, this, [this] { rgExibicaoClick(); });
    connect(rdbDtManifesto, &QRadioButton::clicked, this, [this] {
        if (rgExibicao->currentIndex() == manifestoui::Ignoradas)
            rdbDtEmissao->setChecked(true);
    });
    connect(ListBoxMensagens, &QListWidget::currentTextChanged, MemoMensagem,
            &QPlainTextEdit::setPlainText);
    resize(960, 580);
}

TfrmManifestoNFe::~TfrmManifestoNFe() = default;

QString TfrmManifestoNFe::Caption()
{
    return lit(":: Manifesto NFe ::");
}

int TfrmManifestoNFe::filial() const
{
    return dblckFilial->currentData().toInt();
}

int TfrmManifestoNFe::linhaAtual() const
{
    const int r = wwDBGrid1->currentRow();
    return r >= 0 && r < dm_->notas().size() ? r : (dm_->notas().isEmpty() ? -1 : 0);
}

void TfrmManifestoNFe::mostraNotas()
{
    const QList<NotaManifesto> &notas = dm_->notas();
    wwDBGrid1->setRowCount(int(notas.size()));
    for (int r = 0; r < notas.size(); ++r) {
        const NotaManifesto &n = notas[r];
        const QStringList valores{manifestoui::data(n.emissao),
                                  QString::number(n.numero),
                                  QString::number(n.serie),
                                  n.chave,
                                  n.cnpj,
                                  n.ie,
                                  n.nome,
                                  formatFloat(n.valor, 2),
                                  n.manifestacao,
                                  n.tipoManifestacao,
                                  n.usuarioManifestacao,
                                  manifestoui::data(n.dataManifestacao),
                                  n.download,
                                  n.usuarioDownload,
                                  manifestoui::data(n.dataDownload)};
        for (int c = 0; c < valores.size(); ++c)
            wwDBGrid1->setItem(r, c, new QTableWidgetItem(valores[c]));
    }
    if (!notas.isEmpty())
        wwDBGrid1->setCurrentCell(qMax(dm_->atual(), 0), 0);
}

void TfrmManifestoNFe::actObterNotasExecute()
{
    MensagemSistema(lit("Atenção!\rConforme Nota Técnica 2014/002, a empresa deverá aguardar um "
                        "tempo mínimo de uma hora para efetuar uma nova solicitação de "
                        "distribuição caso receba a indicação que não existem mais documentos a "
                        "serem pesquisados na base de dados do Ambiente Nacional!"),
                    QStringLiteral("I"));
    dm_->ObtemNotasDistribuicao(filial());
    mostraNotas();
}

void TfrmManifestoNFe::tlbPesquisarClick()
{
    if (filial() <= 0) {
        MensagemSistema(lit("Filial deve ser preenchida!"), QStringLiteral("I"));
        return;
    }
    if (!wwdtpIni->date().isValid()) {
        MensagemSistema(lit("Data de início deve ser preenchida!"), QStringLiteral("I"));
        return;
    }
    if (!wwdtpFim->date().isValid()) {
        MensagemSistema(lit("Data final deve ser preenchida!"), QStringLiteral("I"));
        return;
    }
    if (wwdtpFim->date() < wwdtpIni->date()) {
        MensagemSistema(lit("Data inicial não pode ser maior que a data final!"),
                        QStringLiteral("I"));
        return;
    }
    FiltroManifesto f;
    f.inicio = wwdtpIni->date();
    f.fim = wwdtpFim->date();
    f.tipoData = rdbDtEmissao->isChecked() ? lit("E") : lit("M");
    f.ignoradas = lit("N");
    f.manifestacao = lit("N");
    f.download = lit("N");
    switch (rgExibicao->currentIndex()) {
    case manifestoui::Baixadas:
        f.download = lit("S");
        break;
    case manifestoui::Manifestadas:
        f.manifestacao = lit("S");
        break;
    case manifestoui::Pendentes:
        f.manifestacao = lit("P");
        break;
    case manifestoui::Ignoradas:
        f.ignoradas = lit("S");
        f.manifestacao.clear();
        f.download.clear();
        break;
    default:
        break;
    }
    dm_->PesquisaManifesto(db::currentCompany(), filial(), f);
    mostraNotas();
}

void TfrmManifestoNFe::rgExibicaoClick()
{
    const bool ignoradas = rgExibicao->currentIndex() == manifestoui::Ignoradas;
    if (ignoradas)
        rdbDtEmissao->setChecked(true);
    tlbIgnorarNFe->setText(ignoradas ? lit("Recuperar NFe") : lit("Ignorar NFe"));
    tlbPesquisarClick();
}

void TfrmManifestoNFe::actManifestarExecute()
{
    const int r = linhaAtual();
    if (r < 0) {
        MensagemSistema(lit("Nenhum documento disponível para Manifestar."), QStringLiteral("I"));
        return;
    }
    int tipo = 0;
    QString justificativa;
    if (!escolhe_ || !escolhe_(tipo, justificativa))
        return;
    dm_->setAtual(r);
    const NotaManifesto n = dm_->notas()[r];
    dm_->ManifestaNFe(n.idManifesto, tipo, justificativa, n.chave);
    mostraNotas();
}

void TfrmManifestoNFe::actDownloadExecute()
{
    const int r = linhaAtual();
    if (r < 0) {
        MensagemSistema(lit("Nenhum documento disponível para Download."), QStringLiteral("I"));
        return;
    }
    const NotaManifesto n = dm_->notas()[r];
    if (n.manifestacao != QLatin1String("S")) {
        MensagemSistema(lit("Efetue a manifestação da nota antes de realizar o download!"),
                        QStringLiteral("I"));
        return;
    }
    dm_->setAtual(r);
    dm_->BaixaXMLNFe(n.idManifesto, filial(), n.chave);
    mostraNotas();
}

void TfrmManifestoNFe::actImpDANFEExecute()
{
    const int r = linhaAtual();
    if (r < 0) {
        MensagemSistema(lit("Nenhum documento disponível para exibição do DANFE."),
                        QStringLiteral("I"));
        return;
    }
    const NotaManifesto &n = dm_->notas()[r];
    if (n.manifestacao != QLatin1String("S") || n.download != QLatin1String("S")) {
        MensagemSistema(lit("Efetue a manifestação e o download da nota antes de realizar a "
                            "impressão do DANFE!"),
                        QStringLiteral("I"));
        return;
    }
    dm_->setAtual(r);
    // The component shows the document on this window's preview, while this call lasts.
    struct Visualizador {
        explicit Visualizador(QWidget *janela)
        {
            instalaVisualizadorDanfe([janela](const report::Document &danfe, const QString &t) {
                report::ShowPreview(danfe, t, janela);
            });
        }
        ~Visualizador() { instalaVisualizadorDanfe({}); }
    } visualizador(this);
    dm_->ImprimeDANFEManifesto(filial());
}

void TfrmManifestoNFe::actConsultarSEFAZExecute()
{
    const int r = linhaAtual();
    if (r < 0)
        return;
    TfrmWebBrowserNFe browser;
    browser.ChaveAcesso = dm_->notas()[r].chave.trimmed();
    browser.Show();
}

void TfrmManifestoNFe::actIgnorarNFeExecute()
{
    const int r = linhaAtual();
    if (r < 0)
        return;
    const int id = dm_->notas()[r].idManifesto;
    if (rgExibicao->currentIndex() == manifestoui::Ignoradas)
        dm_->RecuperaNota(db::currentCompany(), filial(), id);
    else
        dm_->IgnoraNota(db::currentCompany(), filial(), id);
    tlbPesquisarClick();
    if (r < dm_->notas().size())
        wwDBGrid1->setCurrentCell(r, 0);
}

bool PerguntaManifestacao(QWidget *parent, int &tipo, QString &justificativa)
{
    QDialog opcoes(parent);
    opcoes.setWindowTitle(lit(":: Opções Manifesto ::"));
    auto *v = new QVBoxLayout(&opcoes);
    QList<QRadioButton *> itens;
    for (const char *texto : {"Confirmação da operação", "Ciência da operação",
                              "Desconhecimento da Operação", "Operação não realizada"}) {
        itens << new QRadioButton(QString::fromUtf8(texto), &opcoes);
        v->addWidget(itens.last());
    }
    itens.first()->setChecked(true);
    auto *botoes = new QDialogButtonBox(&opcoes);
    botoes->addButton(lit("Manifestar"), QDialogButtonBox::AcceptRole);
    botoes->addButton(lit("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &opcoes, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &opcoes, &QDialog::reject);
    v->addWidget(botoes);
    if (opcoes.exec() != QDialog::Accepted)
        return false;
    tipo = 0;
    for (int i = 0; i < itens.size(); ++i)
        if (itens[i]->isChecked())
            tipo = i;
    justificativa.clear();
    if (tipo == 3) {
        QDialog just(parent);
        just.setWindowTitle(lit(":: Justificativa de Operações Não Realizadas ::"));
        auto *j = new QVBoxLayout(&just);
        j->addWidget(new QLabel(lit("Justificativa"), &just));
        auto *memo = new QPlainTextEdit(&just);
        memo->setObjectName(QStringLiteral("mmoJustificativa"));
        j->addWidget(memo);
        auto *b = new QDialogButtonBox(&just);
        b->addButton(lit("Salvar"), QDialogButtonBox::AcceptRole);
        b->addButton(lit("Fechar"), QDialogButtonBox::RejectRole);
        QObject::connect(b, &QDialogButtonBox::accepted, &just, &QDialog::accept);
        QObject::connect(b, &QDialogButtonBox::rejected, &just, &QDialog::reject);
        j->addWidget(b);
        // Closed without saving, the event still goes, with an empty justification.
        if (just.exec() == QDialog::Accepted)
            justificativa = memo->toPlainText();
    }
    return true;
}

} // namespace tarvo::nfe
