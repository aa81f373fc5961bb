#pragma once

// ":: Itens ::", the collection route composition's dialog for its items: in include mode the
// user types or picks title instalments one after the other and each one checked is added to
// the route; in alter mode the composition's item is shown locked and only its note is saved,
// then the dialog closes.

#include "receivables/servicos_romaneio.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

class TfrmRomaCobIte : public QDialog {
    Q_OBJECT
public:
    // `item`: alter mode, the composition's item; none: include mode. `consultaItens`: the
    // composition's ConsultaItensComposicao, run after every item written.
    TfrmRomaCobIte(db::Database &db, int romId,
                   std::optional<receivables::TituloRomaneio> item = std::nullopt,
                   std::function<void(int romId)> consultaItens = {}, QWidget *parent = nullptr);
    ~TfrmRomaCobIte() override;

    static QString Caption(); // ":: Itens ::"

    void LimparCamposItnes();
    // Leaving "Série": the title shown.
    void edtSerieExit();
    bool ConsistirDadosCompoItens();
    void btnAdicionarClick();
    void GravarDadosItens();
    void AbreTitulosAbertosCliente();
    int IndiceFilial(int codigo) const;
    int IndiceTipoDocto(const QString &tipo) const;

    QComboBox *cbbFilial = nullptr, *cbbTipo = nullptr, *cbbTipoItem = nullptr;
    QLineEdit *edtNumPed = nullptr, *edtPar = nullptr, *edtSerie = nullptr, *edtCli = nullptr,
              *edtBairro = nullptr, *edtCidade = nullptr, *edtItinerario = nullptr,
              *edtObs = nullptr;
    QPushButton *btnTitulosAbertos = nullptr, *btnAdicionar = nullptr, *btnAjuda = nullptr,
                *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    receivables::TituloRomaneio titulo() const;
    void mostraTitulo(const receivables::TituloRomaneio &t);
    void serieDoTipo();

    db::Database &db_;
    int romId_;
    std::optional<receivables::TituloRomaneio> item_;
    std::function<void(int)> consultaItens_;
    bool mostrada_ = false;
};

} // namespace tarvo::collection
