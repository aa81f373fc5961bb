#pragma once

// ":: Múltiplas Listas por Cidade ::": the price lists offered in each city of the current
// company, on the maintenance template. Links are only added and deleted (no Alterar); the
// rules are pricing/listas_cidade.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <memory>

class QComboBox;
class QLineEdit;

namespace tarvo::sales {
class Tdm_venda;
}

namespace tarvo::pricing {

class TfrmMultiplasListaCidades : public ui::TfrmTempManut {
    Q_OBJECT
public:
    // On the program's sales module; with none the window keeps one of its own on the
    // application's main connection.
    explicit TfrmMultiplasListaCidades(sales::Tdm_venda *venda = nullptr,
                                       QWidget *parent = nullptr);
    ~TfrmMultiplasListaCidades() override;

    db::Dataset &links() { return links_; }

    void FormShow() override;
    void actNovoExecute();
    void actSalvarExecute();
    void dblckCidadeClick();
    // Chooses a list by code (both list choices follow).
    void escolheLista(const QString &codigo);
    void escolheCidade(int codigo);

    // Detail page.
    QComboBox *dblckCidade;
    QLineEdit *edtUF;
    QComboBox *dblckCodLista;
    QComboBox *dblckDescLista;

protected:
    void Pesquisar() override;

private:
    void buildDetail();
    void reabreLookups();
    int empresaAtual() const;

    std::unique_ptr<sales::Tdm_venda> proprio_;
    sales::Tdm_venda *venda_;
    db::Dataset links_;
    bool sincronizando_ = false;
};

} // namespace tarvo::pricing
