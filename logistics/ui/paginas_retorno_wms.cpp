#include "logistics/ui/paginas_retorno_wms.h"

#include "framework/app/job_runner.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/conexao_wms_via_express.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {

enum class Forma { Texto, Data, Valor, Inteiro };

struct Coluna {
    const char *titulo;
    const char *campo;
    Forma forma;
};

const QList<Coluna> &colunasEntradas()
{
    static const QList<Coluna> c{{"Documento", "NUMNOTA", Forma::Texto},
                                 {"Série", "SERIE", Forma::Texto},
                                 {"CFOP", "CFOP", Forma::Texto},
                                 {"Data Emissão", "DT_EMISSAO", Forma::Data},
                                 {"Data Entrada", "DT_ENTRADA", Forma::Data},
                                 {"CNPJ Emitente", "CNPJFORNECEDOR", Forma::Texto},
                                 {"Valor Total", "VALORTOTAL", Forma::Valor},
                                 {"Tipo Ocorrência", "TIPO_OCORR", Forma::Inteiro},
                                 {"Ocorrência", "OCORRENCIA", Forma::Texto}};
    return c;
}

const QList<Coluna> &colunasSaidas()
{
    static const QList<Coluna> c{{"Documento", "NUMNOTA", Forma::Texto},
                                 {"Série", "SERIE", Forma::Texto},
                                 {"Data Emissão", "DT_EMISSAO", Forma::Data},
                                 {"CNPJ Destinatário", "CNPJDESTINATARIO", Forma::Texto},
                                 {"Valor Total", "VALORTOT", Forma::Valor},
                                 {"Tipo Ocorrência", "TIPO_OCORR", Forma::Inteiro},
                                 {"Ocorrência", "OCORRENCIA", Forma::Texto}};
    return c;
}

QStandardItem *celula(const QString &texto, bool numero)
{
    auto *item = new QStandardItem(texto);
    item->setTextAlignment((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return item;
}

QStandardItem *celula(const QVariant &v, Forma forma)
{
    switch (forma) {
    case Forma::Data: {
        const QDate d = db::toDate(v);
        return celula(d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString(), false);
    }
    case Forma::Valor:
        return celula(v.isNull() ? QString() : formatFloat(v.toDouble(), 2), true);
    case Forma::Inteiro:
        return celula(v.isNull() ? QString() : QString::number(v.toInt()), true);
    case Forma::Texto:
        break;
    }
    return celula(v.toString().trimmed(), false);
}

QString tituloDo(PaginaRetornoWMS::Lado lado)
{
    return lado == PaginaRetornoWMS::Lado::Entradas ? u"Retorno das Entradas"_s
                                                    : u"Retorno das Saídas"_s;
}

} // namespace

PaginaRetornoWMS::PaginaRetornoWMS(Lado lado, AmbienteRetornoWMS ambiente, QWidget *parent)
    : QWidget(parent), lado_(lado), ambiente_(std::move(ambiente))
{
    const bool entradas = lado_ == Lado::Entradas;
    setObjectName(entradas ? u"tbsRetornoEntradas"_s : u"tbsRetornoSaidas"_s);
    setWindowTitle(tituloDo(lado_));

    const QList<Coluna> &colunas = entradas ? colunasEntradas() : colunasSaidas();
    modelo_ = new QStandardItemModel(0, int(colunas.size()) + 1, this);
    modelo_->setHeaderData(0, Qt::Horizontal, QString());
    for (int c = 0; c < colunas.size(); ++c)
        modelo_->setHeaderData(c + 1, Qt::Horizontal, QString::fromUtf8(colunas[c].titulo));
    dbgRetorno = new QTableView(this);
    dbgRetorno->setObjectName(entradas ? u"dbgRetornoEntradas"_s : u"dbgRetornoSaidas"_s);
    dbgRetorno->setModel(modelo_);
    dbgRetorno->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgRetorno->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgRetorno->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgRetorno->horizontalHeader()->setStretchLastSection(true);
    dbgRetorno->verticalHeader()->hide();
    dbgRetorno->setColumnWidth(0, 24);
    expansao = new tarvo::ui::ExpandableRows(dbgRetorno, 0, [this](int linha) {
        QWidget *w = nullptr;
        tarvo::ui::guarded([&] { w = itensDaLinha(linha); });
        return w;
    });

    actLiberaDocumentos = new QAction(u"Liberar Documentos"_s, this);
    actLiberaDocumentos->setObjectName(u"actLiberaDocumentos"_s);
    actLiberaDocumentos->setEnabled(false);
    btnLiberaDocumentos = new QPushButton(actLiberaDocumentos->text(), this);
    btnLiberaDocumentos->setObjectName(u"btnLiberaDocumentos"_s);
    btnLiberaDocumentos->setEnabled(false);
    connect(actLiberaDocumentos, &QAction::changed, btnLiberaDocumentos,
            [this] { btnLiberaDocumentos->setEnabled(actLiberaDocumentos->isEnabled()); });
    connect(btnLiberaDocumentos, &QPushButton::clicked, actLiberaDocumentos, &QAction::trigger);
    connect(actLiberaDocumentos, &QAction::triggered, this,
            [this] { tarvo::ui::guarded([this] { liberaDocumentos(); }); });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnLiberaDocumentos);
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(dbgRetorno, 1);
    principal->addLayout(botoes);
}

void PaginaRetornoWMS::carrega()
{
    const bool entradas = lado_ == Lado::Entradas;
    if (ambiente_.status)
        ambiente_.status(entradas ? u"AGUARDE, EFETUANDO AS PESQUISAS... (RETORNO DAS ENTRADAS)"_s
                                  : u"AGUARDE, EFETUANDO AS PESQUISAS... (RETORNO DAS SAÍDAS)"_s);
    db::Database *wms = ambiente_.wms ? ambiente_.wms() : nullptr;
    if (wms) {
        const QString falha =
            entradas ? CarregaRetornoEntradas(*wms, lista_) : CarregaRetornoSaidas(*wms, lista_);
        if (!falha.isEmpty())
            MensagemSistema(falha, u"E"_s);
    }
    if (ambiente_.status)
        ambiente_.status(QString());
    preencheGrade();
}

void PaginaRetornoWMS::fecha()
{
    lista_ = {};
    preencheGrade();
}

void PaginaRetornoWMS::preencheGrade()
{
    expansao->collapseAll();
    modelo_->removeRows(0, modelo_->rowCount());
    const QList<Coluna> &colunas = lado_ == Lado::Entradas ? colunasEntradas() : colunasSaidas();
    for (qsizetype r = 0; r < lista_.mestres.size(); ++r) {
        QList<QStandardItem *> linha{new QStandardItem(u"+"_s)};
        for (const Coluna &c : colunas)
            linha << celula(lista_.mestres.value(r, QString::fromLatin1(c.campo)), c.forma);
        modelo_->appendRow(linha);
    }
    dbgRetorno->resizeColumnsToContents();
    dbgRetorno->setColumnWidth(0, 24);
    actLiberaDocumentos->setEnabled(!lista_.mestres.isEmpty());
}

QWidget *PaginaRetornoWMS::itensDaLinha(int linha)
{
    if (linha < 0 || linha >= lista_.mestres.size())
        return nullptr;
    const bool entradas = lado_ == Lado::Entradas;
    QStringList titulos{u"Código"_s, u"Descrição"_s, u"Qtd Original"_s, u"Qtd Processada"_s};
    if (entradas)
        titulos << u"Vr Unit"_s;
    titulos << u"Retorno"_s;
    auto *modelo = new QStandardItemModel(0, int(titulos.size()));
    modelo->setHorizontalHeaderLabels(titulos);
    const qint64 id = lista_.mestres.value(linha, u"ID_RETORNO"_s).toLongLong();
    for (const ItemRetornoWMS &item : lista_.itensDe(id)) {
        QList<QStandardItem *> celulas{celula(item.COD_PROD, false), celula(item.DESCRICAO, false),
                                       celula(formatFloat(item.QTD_ORIGINAL, 3), true),
                                       celula(formatFloat(item.QTD_PROCESSADA, 3), true)};
        if (entradas)
            celulas << celula(formatFloat(item.VR_UNIT, 2), true);
        celulas << celula(item.RETORNO, false);
        modelo->appendRow(celulas);
    }
    auto *g = new QTableView;
    g->setObjectName(u"dbgItensRetorno"_s);
    g->setModel(modelo);
    modelo->setParent(g);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    g->resizeColumnsToContents();
    return g;
}

void PaginaRetornoWMS::liberaDocumentos()
{
    if (lista_.mestres.isEmpty() || !ambiente_.erp)
        return;
    db::Database *wms = ambiente_.wms ? ambiente_.wms() : nullptr;
    if (!wms)
        return;
    ContextoRetornoWMS ctx{*ambiente_.erp, *wms, ambiente_.empresa, ambiente_.usuario, {}};
    ctx.progresso = [this](int feitos, int total) {
        if (ambiente_.progresso)
            ambiente_.progresso(feitos, total);
    };
    const int total = int(lista_.mestres.size());
    if (ambiente_.progresso)
        ambiente_.progresso(0, total);
    ResultadoRetornoWMS r;
    int processados = 0;
    const jobs::JobOutcome fim = jobs::runJob(
        JobRetornoWMS(ctx, lista_, lado_ == Lado::Entradas, r, processados));
    // Shown once both transactions of the failing document have rolled back.
    if (fim.falhou())
        MensagemSistema(fim.mensagem, u"E"_s);
    else if (fim.concluido() && !r.ok)
        MensagemSistema(r.erro, u"E"_s);
    carrega();
    if (ambiente_.progresso)
        ambiente_.progresso(0, 0);
    if (fim.cancelado() && ambiente_.status)
        ambiente_.status(u"LIBERAÇÃO CANCELADA: %1 DE %2 DOCUMENTOS PROCESSADOS."_s.arg(
            QString::number(processados), QString::number(total)));
}

QList<QWidget *> CriaPaginasRetornoWMS(const AmbienteRetornoWMS &ambiente, QWidget *parent)
{
    return {new PaginaRetornoWMS(PaginaRetornoWMS::Lado::Entradas, ambiente, parent),
            new PaginaRetornoWMS(PaginaRetornoWMS::Lado::Saidas, ambiente, parent)};
}

namespace {

// The window's side of the pages: its warehouse connection, its status text and progress bar;
// "Liberar Documentos" is the window's action, so the pages' own button stays hidden.
class PaginasRetornoJanela final : public PaginasRetornoWMS {
public:
    PaginasRetornoJanela(QWidget *janela, db::Database &erp, ConexaoWMSViaExpress &conexao,
                         std::function<void(const QString &)> status,
                         std::function<void(int, int)> progresso)
    {
        AmbienteRetornoWMS ambiente;
        ambiente.erp = &erp;
        ambiente.wms = [&conexao]() -> db::Database * {
            return conexao.conectado() ? &conexao.wms() : nullptr;
        };
        ambiente.empresa = db::currentCompany();
        db::TRyApplicationContextUserData usuario;
        db::TRyApplicationContext::GetUserData(usuario);
        ambiente.usuario = usuario.name;
        ambiente.status = std::move(status);
        ambiente.progresso = std::move(progresso);
        entradas_ = new PaginaRetornoWMS(PaginaRetornoWMS::Lado::Entradas, ambiente, janela);
        saidas_ = new PaginaRetornoWMS(PaginaRetornoWMS::Lado::Saidas, ambiente, janela);
        for (PaginaRetornoWMS *p : {entradas_, saidas_})
            p->btnLiberaDocumentos->hide();
        entradas_->setObjectName(u"tbsRetornoEntradas"_s);
        saidas_->setObjectName(u"tbsRetornoSaidas"_s);
    }

    QWidget *paginaEntradas() override { return entradas_; }
    QWidget *paginaSaidas() override { return saidas_; }
    void pesquisa(int) override
    {
        entradas_->carrega();
        saidas_->carrega();
    }
    void fecha() override
    {
        entradas_->fecha();
        saidas_->fecha();
    }
    bool temRetornosEntradas() const override { return !entradas_->retornos().mestres.isEmpty(); }
    bool temRetornosSaidas() const override { return !saidas_->retornos().mestres.isEmpty(); }
    void liberaDocumentos(bool saidas) override
    {
        (saidas ? saidas_ : entradas_)->liberaDocumentos();
    }

private:
    PaginaRetornoWMS *entradas_ = nullptr;
    PaginaRetornoWMS *saidas_ = nullptr;
};

} // namespace

std::unique_ptr<PaginasRetornoWMS>
CriaPaginasRetornoWMS(QWidget *janela, db::Database &erp, ConexaoWMSViaExpress &conexao,
                      std::function<void(const QString &)> status,
                      std::function<void(int feitos, int total)> progresso)
{
    return std::make_unique<PaginasRetornoJanela>(janela, erp, conexao, std::move(status),
                                                  std::move(progresso));
}

} // namespace tarvo::logistics
