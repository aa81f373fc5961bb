/*
 * Runs one history page over a list of rows that belongs to its owner. Adding or editing works on
 * a separate pending row, and the list changes only when that row is posted or a row is removed.
 * The pending index doubles as the page's state: it says whether the editors and picture show the
 * pending row or the current one, and where a post goes. Each change of that state is paired with
 * a switch of the buttons and editors. Hooks set by the owner decide whether changes are allowed
 * and add rules for each history.
 */
#include "hr/ui/pagina_historico.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/picture_box.h"
#include "hr/ficha_registro.h"
#include "hr/historicos.h"
#include "hr/ui/rh_janela.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <QPushButton>
#include <QTableWidget>

namespace tarvo::hr {

using namespace Qt::StringLiterals;

namespace {

QPushButton *botao(QWidget *pai, const QString &texto, const QString &nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

// A time of exactly midnight is taken as a plain date: 5 March 2024 00:00 shows as 05/03/2024,
// while 08:30 that day shows as 05/03/2024 08:30.
QString textoGrade(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(v.toDateTime().time() == QTime(0, 0) ? u"dd/MM/yyyy"_s
                                                                            : u"dd/MM/yyyy HH:mm"_s);
    return v.toString();
}

} // namespace

PaginaHistorico::PaginaHistorico(const QString &nome, const QList<CampoRH> &campos,
                                 const QList<Coluna> &grade_, QWidget *parent)
    : QWidget(parent), colunasGrade_(grade_)
{
    setObjectName(nome);
    auto *l = new QGridLayout(this);
    auto *form = new QGridLayout;
    editores.monta(this, form, campos);
    l->addLayout(form, 0, 0);
    auto *botoes = new QHBoxLayout;
    btnAdicionar = botao(this, u"Adicionar"_s, u"cxbtnAdicionar"_s + nome);
    btnEditar = botao(this, u"Editar"_s, u"cxbtnEditar"_s + nome);
    btnSalvar = botao(this, u"Salvar"_s, u"cxbtnSalvar"_s + nome);
    btnCancelar = botao(this, u"Cancelar"_s, u"cxbtnCancelar"_s + nome);
    btnRemover = botao(this, u"Remover"_s, u"cxbtnRemover"_s + nome);
    for (QPushButton *b : {btnAdicionar, btnEditar, btnSalvar, btnCancelar, btnRemover})
        botoes->addWidget(b);
    botoes->addStretch();
    l->addLayout(botoes, 1, 0);
    grade = new QTableWidget(this);
    grade->setObjectName(u"grd"_s + nome);
    // The headings must keep the order in which mostraLista fills the cells: the number, the
    // page's own columns, then four stamps. A page with three columns of its own gets 1 + 3 + 4 =
    // 8.
    QStringList titulos{u"Registro"_s};
    for (const Coluna &c : colunasGrade_)
        titulos << QString::fromUtf16(c.titulo);
    titulos << u"Usuário Criação"_s << u"Data Hr. Criação"_s << u"Usuário Alteração"_s
            << u"Data Hr. Alteração"_s;
    grade->setColumnCount(int(titulos.size()));
    grade->setHorizontalHeaderLabels(titulos);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->verticalHeader()->hide();
    l->addWidget(grade, 2, 0);
    l->setRowStretch(2, 1);
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { adicionar(); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { editar(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { salvar(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { cancelar(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { remover(); });
    connect(grade, &QTableWidget::currentCellChanged, this, [this](int linha) {
        // While a row is pending, moving through the grid must not change the current row, since
        // cancelling returns to it and the editors hold unsaved input.
        if (pendente() || !lista_ || linha < 0)
            return;
        atual_ = linha;
        mostraAtual();
    });
    ControlaBotoes(true);
}

// The page keeps only the pointer, so the list must stay alive until another one, or null, is
// loaded. A pending row is dropped without asking, and this happens before the redraw because
// mostraAtual prefers a pending row to the list's. The first row becomes current, or -1 when there
// is none.
void PaginaHistorico::carrega(QList<LinhaRH> *lista)
{
    lista_ = lista;
    indicePendente_ = kNenhum;
    atual_ = lista_ && !lista_->isEmpty() ? 0 : -1;
    mostraLista();
    ControlaBotoes(true);
}

void PaginaHistorico::adicionaImagem(const QString &titulo)
{
    auto *grupo = new QGroupBox(titulo, this);
    auto *l = new QVBoxLayout(grupo);
    auto *legenda = new QLabel(u"Documento- botão direito para inserir (apenas formato JPG/JPEG)"_s,
                               grupo);
    legenda->setWordWrap(true);
    // The box keeps no row of its own: it reads the picture from the pending row if there is one,
    // else from the current row. New bytes are accepted only into a pending row, so a picture
    // reaches the list, like any other column, only when the row is posted.
    imagem = new ui::PictureBox(
        {[this] {
             const LinhaRH *l = pendente() ? &pendente_ : linhaAtual();
             return l ? l->value(u"IMAGEM"_s).toByteArray() : QByteArray();
         },
         [this](const QByteArray &bytes) {
             if (!pendente())
                 return false;
             pendente_[u"IMAGEM"_s] = bytes;
             return true;
         },
         [](const QImage &i) { return ComoJpeg(i); }},
        grupo);
    imagem->setObjectName(u"img"_s + objectName());
    imagem->titulo = titulo;
    imagem->formatoCarga = "JPEG";
    imagem->filtroCarga = u"JPEG (*.jpg *.jpeg)"_s;
    imagem->filtroGravacao = u"JPEG (*.jpg)"_s;
    imagem->formatoGravacao = "JPEG";
    imagem->setMinimumSize(160, 120);
    btnImprimir = new QPushButton(u"Imprimir"_s, grupo);
    btnImprimir->setObjectName(u"btnImprimir"_s + objectName());
    l->addWidget(legenda);
    l->addWidget(imagem, 1);
    l->addWidget(btnImprimir, 0, Qt::AlignRight);
    // The cast relies on the grid layout set in the constructor. The group fills a second column
    // beside its three rows: editors, buttons and grid.
    static_cast<QGridLayout *>(layout())->addWidget(grupo, 0, 1, 3, 1);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { imprimeImagem(); });
}

void PaginaHistorico::imprimeImagem()
{
    // Printing takes the row in the list, not the pending one, so a picture just loaded is not
    // printed until the row is posted.
    const LinhaRH *l = linhaAtual();
    std::optional<report::Document> d;
    try {
        d = ImprimeImagem(l ? l->value(u"IMAGEM"_s).toByteArray() : QByteArray());
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (!d) {
        MensagemSistema(u"Nenhum registro salvo para impressão."_s, u"I"_s);
        return;
    }
    report::ShowPreview(*d, window()->windowTitle(), this);
}

void PaginaHistorico::ControlaBotoes(bool browse)
{
    btnAdicionar->setEnabled(browse);
    btnEditar->setEnabled(browse);
    btnRemover->setEnabled(browse);
    btnSalvar->setEnabled(!browse);
    btnCancelar->setEnabled(!browse);
    editores.habilita(!browse);
    // The picture box exists only on pages that called adicionaImagem.
    if (imagem)
        imagem->setEditando(!browse);
}

// The current row was left alone while the other was pending, so clearing the index is enough to
// bring its stored values back into the editors.
void PaginaHistorico::descartaPendente()
{
    indicePendente_ = kNenhum;
    mostraAtual();
    ControlaBotoes(true);
}

// Returns null when there is no list or the index is outside it. The pointer aims into the list
// itself, so it must not be kept across an append or a removal.
const LinhaRH *PaginaHistorico::linhaAtual() const
{
    if (!lista_ || atual_ < 0 || atual_ >= lista_->size())
        return nullptr;
    return &lista_->at(atual_);
}

void PaginaHistorico::mostraLista()
{
    // Resizing the grid and setting its current cell would fire currentCellChanged, whose handler
    // overwrites atual_. Blocking the signals keeps the index chosen by the caller, and the
    // editors are refreshed explicitly at the end.
    const QSignalBlocker bloqueio(grade);
    const int n = lista_ ? int(lista_->size()) : 0;
    grade->setRowCount(n);
    static const char16_t *const carimbos[] = {u"USU_CRIACAO", u"DATA_CRIACAO", u"USU_ALTERACAO",
                                               u"DATA_ALTERACAO"};
    for (int r = 0; r < n; ++r) {
        const LinhaRH &linha = lista_->at(r);
        int c = 0;
        grade->setItem(r, c++, new QTableWidgetItem(linha.value(u"REGISTRO"_s).toString()));
        for (const Coluna &col : colunasGrade_)
            grade->setItem(r, c++, new QTableWidgetItem(textoGrade(linha.value(QString::fromUtf16(col.coluna)))));
        for (const char16_t *carimbo : carimbos)
            grade->setItem(r, c++, new QTableWidgetItem(textoGrade(linha.value(QString::fromUtf16(carimbo)))));
    }
    if (atual_ >= 0 && atual_ < n)
        grade->setCurrentCell(atual_, 0);
    mostraAtual();
}

void PaginaHistorico::mostraAtual()
{
    if (pendente())
        editores.mostra(pendente_);
    else if (const LinhaRH *l = linhaAtual())
        editores.mostra(*l);
    else
        editores.limpa();
    if (imagem)
        imagem->mostra();
}

void PaginaHistorico::adicionar()
{
    if (!lista_ || !colaboradorEditando || !colaboradorEditando())
        return;
    const UsuarioRH u = UsuarioAtualRH();
    pendente_ = {{u"COD_EMP"_s, u.empresa},
                 {u"USU_CRIACAO"_s, u.apelido},
                 {u"DATA_CRIACAO"_s, db::TRyApplicationContext::ADOConnection().serverDateTime()},
                 {u"REGISTRO"_s, ProximoRegistro(*lista_)}};
    // The hook may fill in more columns or refuse. On refusal the pending index has not been set
    // yet, so the page stays in browse state and the prepared row is never shown.
    if (aoAdicionar && !aoAdicionar(pendente_))
        return;
    // The new row stays out of the list until salvar, and atual_ still points at the row shown
    // before, which cancelling brings back.
    indicePendente_ = kNova;
    ControlaBotoes(false);
    mostraAtual();
    if (!editores.editores().isEmpty())
        editores.editores().first()->setFocus();
}

void PaginaHistorico::editar()
{
    if (!colaboradorEditando || !colaboradorEditando() || !linhaAtual())
        return;
    // Editing works on a copy, so the change stamps below vanish with it on cancel and the list's
    // row stays as it was.
    pendente_ = *linhaAtual();
    pendente_[u"USU_ALTERACAO"_s] = UsuarioAtualRH().apelido;
    pendente_[u"DATA_ALTERACAO"_s] = db::TRyApplicationContext::ADOConnection().serverDateTime();
    indicePendente_ = atual_;
    ControlaBotoes(false);
}

void PaginaHistorico::salvar()
{
    if (!colaboradorEditando || !colaboradorEditando() || !pendente())
        return;
    // The editors are read before the check, and the hook receives the row by reference, so it can
    // also adjust it. If it refuses, the row stays pending with the typed values, ready to be
    // corrected.
    editores.le(pendente_);
    if (validaSalvar) {
        const RecusaRH r = validaSalvar(pendente_);
        if (!r.aceita()) {
            MostraRecusa(r, editores.editores());
            return;
        }
    }
    // A new row goes to the end and becomes current: with three rows already there it gets index
    // 3. An edited row replaces the one at its own index.
    if (indicePendente_ == kNova) {
        lista_->append(pendente_);
        atual_ = int(lista_->size()) - 1;
    } else {
        (*lista_)[indicePendente_] = pendente_;
    }
    // The pending state is closed before the redraw, or the editors would go on showing the
    // pending row. The hook runs last, on a copy, when the list and buttons are already settled.
    const LinhaRH postada = pendente_;
    indicePendente_ = kNenhum;
    mostraLista();
    ControlaBotoes(true);
    if (aoPostar)
        aoPostar(postada);
}

void PaginaHistorico::cancelar()
{
    if (!colaboradorEditando || !colaboradorEditando())
        return;
    descartaPendente();
}

void PaginaHistorico::remover()
{
    if (!colaboradorEditando || !colaboradorEditando() || !linhaAtual())
        return;
    if (podeRemover) {
        const RecusaRH r = podeRemover(*linhaAtual());
        if (!r.aceita()) {
            MostraRecusa(r);
            return;
        }
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este Registro?"_s, u"S"_s))
        return;
    lista_->removeAt(atual_);
    // The index now points at the row that followed the removed one. Removing the last of three
    // rows moves it from 2 to 1, and removing the only row gives -1, which empties the editors.
    if (atual_ >= lista_->size())
        atual_ = int(lista_->size()) - 1;
    mostraLista();
    ControlaBotoes(true);
    if (aposRemover)
        aposRemover();
}

} // namespace tarvo::hr
