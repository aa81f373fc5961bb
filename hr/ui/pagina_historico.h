#pragma once

// One page of the employee's histories: its list (grid), the current row's editors and the
// five buttons. Rows are added, edited and removed in memory only while the employee is being
// inserted or altered; the employee's save stores the list (colaboradores.h). The page's own
// rules come in as hooks.

#include "hr/ui/campos_rh.h"

#include <QWidget>

#include <functional>

class QPushButton;
class QTableWidget;

namespace tarvo::ui {
class PictureBox;
}

namespace tarvo::hr {

class PaginaHistorico : public QWidget {
    Q_OBJECT
public:
    struct Coluna {
        const char16_t *coluna;
        const char16_t *titulo;
    };
    PaginaHistorico(const QString &nome, const QList<CampoRH> &campos,
                    const QList<Coluna> &grade, QWidget *parent = nullptr);

    // The list the page works on (the employee's, kept by the window).
    void carrega(QList<LinhaRH> *lista);
    // Browse state (true): add, edit, remove; editing state: save, cancel.
    void ControlaBotoes(bool browse);
    // Drops the pending row (the employee's save or cancel).
    void descartaPendente();
    bool pendente() const { return indicePendente_ != kNenhum; }
    const LinhaRH *linhaAtual() const;
    int atual() const { return atual_; }

    // The row's IMAGEM in a picture box (JPEG only) captioned `titulo`, with "Imprimir".
    void adicionaImagem(const QString &titulo);
    // "Imprimir": the current row's picture, previewed.
    void imprimeImagem();

    void adicionar();
    void editar();
    void salvar();
    void cancelar();
    void remover();

    // Hooks: whether the employee is being inserted or altered; the new row's own columns
    // (false refuses); the save's check (the row posts when accepted); the removal's check and
    // what follows it.
    std::function<bool()> colaboradorEditando;
    std::function<bool(LinhaRH &)> aoAdicionar;
    std::function<RecusaRH(LinhaRH &)> validaSalvar;
    std::function<void(const LinhaRH &)> aoPostar;
    std::function<RecusaRH(const LinhaRH &)> podeRemover;
    std::function<void()> aposRemover;

    QTableWidget *grade = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnRemover = nullptr;
    ui::PictureBox *imagem = nullptr;
    QPushButton *btnImprimir = nullptr;
    EditoresRH editores;

private:
    static constexpr int kNenhum = -2;
    static constexpr int kNova = -1;
    void mostraLista();
    void mostraAtual();

    QList<Coluna> colunasGrade_;
    QList<LinhaRH> *lista_ = nullptr;
    LinhaRH pendente_;
    int indicePendente_ = kNenhum;
    int atual_ = -1;
};

} // namespace tarvo::hr
