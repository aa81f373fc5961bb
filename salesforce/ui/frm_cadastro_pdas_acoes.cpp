// The handheld register's actions: search, new, alter, save, cancel, delete, copy, the list
// buttons and the grid's export.

#include "salesforce/ui/frm_cadastro_pdas.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/rights_actions.h"
#include "salesforce/estrutura_pdas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimeEdit>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

void habilitaAcao(QAction *a, bool on)
{
    if (a && !ui::acaoRetirada(a))
        a->setEnabled(on);
}

bool ligado(const QWidget *w, const char *sim = "S")
{
    const auto *c = qobject_cast<const QCheckBox *>(w);
    return c && c->isChecked() && c->property("sim").toString() == QString::fromLatin1(sim);
}

} // namespace

QString TfrmCadastroPdas::pdaAtual() const
{
    const QModelIndex i = grdPdas->currentIndex();
    if (i.isValid() && i.row() < linhas_.size())
        return linhas_[i.row()].ID_PDA;
    return linhas_.isEmpty() ? QString() : linhas_.first().ID_PDA;
}

void TfrmCadastroPdas::PesquisaPdas(bool ordemNumerica)
{
    FiltroPdas p;
    p.coluna = rbCodigo->isChecked()      ? FiltroPdas::Coluna::Codigo
               : rbDescricao->isChecked() ? FiltroPdas::Coluna::Descricao
                                          : FiltroPdas::Coluna::Vendedor;
    p.texto = edtPesquisa->text();
    p.semelhanca = ckbSemelhanca->isChecked();
    p.todos = ckbTodos->isChecked();
    p.ordemNumerica = ordemNumerica;
    linhas_ = ListaPdas(db_, p);
    mostraLinhas();
    grdPdas->horizontalHeader()->setSortIndicatorShown(ordemNumerica);
    grdPdas->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
}

namespace {

QStringList valoresDaLinha(const LinhaPda &l)
{
    return {l.ID_PDA,      l.MODELO,           l.TIPO_SO, l.ZAVODIVADAZ,
            l.FTP_SINCRON, l.USUARIO_PDA,      SenhaMascarada(), l.ATIVO,
            l.DIRTEMPDOWNLOADPDB, l.VERSAO_AFV, l.COD_VEND.toString()};
}

// Numbers by value, other texts as words; an empty value first.
bool antes(const QString &a, const QString &b)
{
    bool na = false, nb = false;
    const double da = a.toDouble(&na), db = b.toDouble(&nb);
    if (na && nb)
        return da < db;
    if (a.isEmpty() != b.isEmpty())
        return a.isEmpty();
    return QString::localeAwareCompare(a, b) < 0;
}

} // namespace

void TfrmCadastroPdas::mostraLinhas()
{
    modelo_->clear();
    modelo_->setHorizontalHeaderLabels({u"Id. Pda"_s, u"Descrição"_s, u"S.O."_s, u"ZavOdivadaz"_s,
                                        u"Path Sincronização"_s, u"Usuário"_s, u"Senha"_s,
                                        u"Ativo"_s, u"Diretório Temporário"_s, u"Versão AFV"_s,
                                        u"Cód. Vendedor"_s});
    for (const LinhaPda &l : linhas_) {
        QList<QStandardItem *> linha;
        for (const QString &v : valoresDaLinha(l))
            linha << new QStandardItem(v);
        modelo_->appendRow(linha);
    }
    if (!linhas_.isEmpty())
        grdPdas->setCurrentIndex(modelo_->index(0, 0));
}

void TfrmCadastroPdas::OrdenaPorColuna(int coluna)
{
    if (coluna == 0) {
        PesquisaPdas(true);
        return;
    }
    std::stable_sort(linhas_.begin(), linhas_.end(), [coluna](const LinhaPda &a, const LinhaPda &b) {
        return antes(valoresDaLinha(a).value(coluna), valoresDaLinha(b).value(coluna));
    });
    mostraLinhas();
    grdPdas->horizontalHeader()->setSortIndicatorShown(true);
    grdPdas->horizontalHeader()->setSortIndicator(coluna, Qt::AscendingOrder);
}

bool TfrmCadastroPdas::AbreRegistro()
{
    if (linhas_.isEmpty()) {
        MensagemSistema(u"Pesquisa deve ser efetuada para detalhes do registro !"_s, u"I"_s);
        edtPesquisa->setFocus();
        return false;
    }
    if (const auto c = LeCadastroPdas(db_, pdaAtual()))
        mostra(*c);
    return true;
}

void TfrmCadastroPdas::entraEmEdicao(const QString &acao)
{
    editando_ = true;
    stbPainel0->setText(acao);
    pgcPrincipal->setCurrentIndex(1);
    aplicaEstado();
}

void TfrmCadastroPdas::saiDaEdicao(const QString &acao)
{
    editando_ = false;
    codigoPropostoCopia_.clear();
    stbPainel0->setText(acao);
    aplicaEstado();
    pgcPrincipal->setCurrentIndex(0);
    edtPesquisa->setFocus();
}

void TfrmCadastroPdas::Novo()
{
    if (editando_)
        return;
    codigoGravado_.clear();
    entraEmEdicao(u"Novo"_s);
    mostra(NovoCadastroPdas());
    pgcConfig->setCurrentIndex(0);
    campos.value(u"ID_PDA"_s)->setFocus();
}

void TfrmCadastroPdas::Altera()
{
    if (editando_ || linhas_.isEmpty())
        return;
    const auto c = LeCadastroPdas(db_, pdaAtual());
    if (!c)
        return;
    codigoGravado_ = c->texto(u"ID_PDA"_s);
    entraEmEdicao(u"Alterar"_s);
    mostra(*c);
    // The superiors offered are those of the level above.
    if (!c->texto(u"ID_ESTRUTURA"_s).isEmpty()) {
        const QString superior = c->texto(u"COD_SUPERIOR_ESTREMP"_s);
        cbxSuperior->clear();
        cbxSuperior->addItem(QString(), QString());
        for (const PdaSuperior &s : SuperioresDoNivel(db_, c->pda.value(u"ID_ESTRUTURA"_s).toInt()))
            cbxSuperior->addItem(s.ID_PDA + u" - "_s + s.MODELO, s.ID_PDA);
        cbxSuperior->setCurrentIndex(std::max(0, cbxSuperior->findData(superior)));
    }
}

void TfrmCadastroPdas::mostraRecusa(const RecusaPda &r)
{
    MensagemSistema(r.mensagem, u"I"_s);
    QWidget *campo = r.campo == u"PDA_SINC_AUTO"_s      ? static_cast<QWidget *>(grdHorarios)
                     : r.campo == u"PDAS_FILIAL_ATEND"_s ? static_cast<QWidget *>(grdFiliais)
                     : r.campo == u"SENHA_PDA"_s         ? static_cast<QWidget *>(edtSenha)
                                                         : campos.value(r.campo);
    if (!campo)
        return;
    pgcPrincipal->setCurrentIndex(1);
    for (int i = 0; i < pgcConfig->count(); ++i)
        if (pgcConfig->widget(i)->isAncestorOf(campo))
            pgcConfig->setCurrentIndex(i);
    campo->setFocus();
}

bool TfrmCadastroPdas::Salva()
{
    if (!editando_)
        return false;
    const CadastroPdas c = doFormulario();
    for (int i = 0; i < c.filiais.size(); ++i)
        if (const auto r = ValidaFilialAtend(c.filiais[i], c.filiais.mid(0, i))) {
            MensagemSistema(r->mensagem, r->mensagem == u"Filial e Ordem já cadastradas."_s ? u"E"_s : u"I"_s);
            return false;
        }
    const ResultadoGravaPdas r = GravaCadastroPdas(
        db_, c, {.codigoGravado = codigoGravado_, .codigoPropostoCopia = codigoPropostoCopia_});
    if (r.recusa) {
        mostraRecusa(*r.recusa);
        return false;
    }
    const int linha = grdPdas->currentIndex().row();
    saiDaEdicao(u"Gravado"_s);
    PesquisaPdas();
    if (linha >= 0 && linha < linhas_.size())
        grdPdas->setCurrentIndex(modelo_->index(linha, 0));
    carregaLookups();
    return true;
}

void TfrmCadastroPdas::Cancela()
{
    if (!editando_)
        return;
    // Nothing of a new handheld or a copy is stored before its save.
    saiDaEdicao(u"Cancelado"_s);
    if (const auto c = LeCadastroPdas(db_, pdaAtual()))
        mostra(*c);
}

void TfrmCadastroPdas::Exclui()
{
    if (editando_ || linhas_.isEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s)) {
        stbPainel0->setText(u"Cancelado"_s);
        return;
    }
    try {
        ExcluiCadastroPdas(db_, pdaAtual());
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao excluir este registro \nMesagem original: "_s + e.message(), u"E"_s);
        return;
    }
    stbPainel0->setText(u"Excluido"_s);
    pgcPrincipal->setCurrentIndex(0);
    PesquisaPdas();
}

void TfrmCadastroPdas::Copia()
{
    if (editando_)
        return;
    if (linhas_.isEmpty()) {
        MensagemSistema(u"Não existem PDAs para serem copiados"_s, u"I"_s);
        return;
    }
    const CadastroPdas c = CopiaCadastroPdas(db_, pdaAtual());
    codigoGravado_.clear();
    entraEmEdicao(u"Novo"_s);
    codigoPropostoCopia_ = c.texto(u"ID_PDA"_s);
    mostra(c);
    pgcConfig->setCurrentIndex(0);
}

void TfrmCadastroPdas::AdicionaTiposMovimento()
{
    if (!editando_ || !ligado(campos.value(u"HAB_SUPERVISOR"_s)))
        return;
    atual_ = doFormulario();
    atual_.tiposSupervisor += TiposMovimentoSupervisorFaltantes(db_, atual_.tiposSupervisor);
    mostraListas();
    if (grdSupervisor->rowCount() > 0)
        grdSupervisor->setCurrentCell(0, 0);
}

void TfrmCadastroPdas::IncluiHorario()
{
    if (!editando_ || !ligado(campos.value(u"SINC_AUTO"_s)))
        return;
    const QString hora = edtHorario->time().toString(u"HH:mm"_s);
    for (int r = 0; r < grdHorarios->rowCount(); ++r)
        if (grdHorarios->item(r, 0)->text() == hora)
            return;
    grdHorarios->insertRow(grdHorarios->rowCount());
    grdHorarios->setItem(grdHorarios->rowCount() - 1, 0, new QTableWidgetItem(hora));
}

void TfrmCadastroPdas::IncluiFilialAtend()
{
    if (!editando_ || !ligado(campos.value(u"HAB_SELECAO_FILIAL_ATEND"_s)))
        return;
    // The row being typed is checked first.
    const CadastroPdas c = doFormulario();
    if (!c.filiais.isEmpty())
        if (const auto r = ValidaFilialAtend(c.filiais.last(), c.filiais.mid(0, c.filiais.size() - 1))) {
            MensagemSistema(r->mensagem, r->mensagem == u"Filial e Ordem já cadastradas."_s ? u"E"_s : u"I"_s);
            return;
        }
    // A stored handheld's posted rows go to the database at once; a new one's or a copy's wait
    // for its save, so a cancelled handheld leaves no rows for the next one under its code.
    if (!codigoGravado_.isEmpty() && !copiando())
        if (const auto r = GravaFiliaisAtendPda(db_, codigoGravado_, c.filiais)) {
            MensagemSistema(r->mensagem, u"E"_s);
            return;
        }
    const int r = grdFiliais->rowCount();
    grdFiliais->insertRow(r);
    grdFiliais->setItem(r, 3, new QTableWidgetItem(u"Não"_s));
    grdFiliais->setCurrentCell(r, 0);
    grdFiliais->setFocus();
}

void TfrmCadastroPdas::ExportaGrade(int tipo)
{
    if (editando_)
        return;
    const struct {
        ui::GridExportType tipo;
        const char16_t *arquivo;
        char16_t separador;
    } formas[] = {{ui::GridExportType::Sylk, u"exportgrid.slk", u'\t'},
                  {ui::GridExportType::Html, u"exportgrid.html", u'\t'},
                  {ui::GridExportType::Text, u"export.csv", u','},
                  {ui::GridExportType::Text, u"export.txt", u'\t'}};
    const auto &f = formas[std::clamp(tipo, 0, 3)];
    const QString caminho = homePath(QString::fromUtf16(f.arquivo));
    ui::exportGrid(*grdPdas, f.tipo, caminho, f.separador);
    ui::openExportedFile(caminho);
}

void TfrmCadastroPdas::aplicaEstado()
{
    habilitaAcao(actNovo, !editando_);
    habilitaAcao(actAlterar, !editando_);
    habilitaAcao(actExcluir, !editando_);
    habilitaAcao(actCopiar, !editando_);
    habilitaAcao(actSalvar, editando_);
    habilitaAcao(actCancelar, editando_);
    grdPdas->setEnabled(!editando_);
    for (QWidget *w : campos)
        w->setEnabled(editando_);
    edtSenha->setEnabled(editando_);
    for (QWidget *w : {static_cast<QWidget *>(grdHorarios), static_cast<QWidget *>(grdFiliais),
                       static_cast<QWidget *>(grdSupervisor), static_cast<QWidget *>(edtHorario)})
        w->setEnabled(editando_);
    // A stored handheld keeps its code.
    if (auto *codigo = qobject_cast<QLineEdit *>(campos.value(u"ID_PDA"_s)))
        codigo->setReadOnly(editando_ && !codigoGravado_.isEmpty());
    aplicaDependencias();
}

void TfrmCadastroPdas::aplicaDependencias()
{
    const bool palm = valorDoCampo(campos.value(u"TIPO_SO"_s)).toString() != u"W"_s;
    pgcConfig->setTabVisible(3, palm);
    for (const char16_t *c : {u"SERVICENAME", u"DELAY_FTP", u"TAMANHO_BLOCO"})
        campos.value(QString::fromUtf16(c))->setEnabled(editando_ && palm);
    const QString modelo = valorDoCampo(campos.value(u"MODELO_CAPTA_PD"_s)).toString();
    const std::pair<const char16_t *, QString> porModelo[] = {
        {u"HAB_ALT_PERC_COMISSAO_ITEMVDA", u"3"_s}, {u"HAB_ALT_PERC_DESC_ITEMVDA", u"3"_s},
        {u"CPG_INTERVALO", u"2"_s}};
    for (const auto &[coluna, exigido] : porModelo) {
        auto *c = qobject_cast<QCheckBox *>(campos.value(QString::fromUtf16(coluna)));
        if (modelo != exigido && editando_)
            c->setChecked(false);
        c->setEnabled(editando_ && modelo == exigido);
    }
    campos.value(u"HAB_HIERARQ_CPG"_s)->setVisible(modelo == u"1"_s);
    const bool relatorios = ligado(campos.value(u"HABILITA_RELATORIOS"_s), "1");
    for (const char16_t *c : {u"REL_CLISEMVENDAS", u"REL_CURVAABC_VENDAS", u"REL_POSICAOFINANCEIRA",
                              u"REL_PRONTAENTREGA"})
        campos.value(QString::fromUtf16(c))->setEnabled(editando_ && relatorios);
    const bool estoque = ligado(campos.value(u"HABESTOQFIL"_s));
    cbxFilialEstoque->setVisible(estoque);
    grdFiliais->setEnabled(editando_ && ligado(campos.value(u"HAB_SELECAO_FILIAL_ATEND"_s)));
    const bool van = ligado(campos.value(u"HAB_PRONTA_ENTREGA"_s));
    for (const char16_t *c : {u"FIL_PRONTA_ENTREGA", u"UF_PRONTA_ENTREGA", u"COD_TRAT_FISC_ESTADO",
                              u"COD_TRAT_FISC_FORA_ESTADO"})
        campos.value(QString::fromUtf16(c))->setEnabled(editando_ && van);
}

} // namespace tarvo::salesforce
